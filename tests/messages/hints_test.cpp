/*
 * Tests messages::hint and messages::hint_of, which turn a refused call, either a read or a
 * connection, together with the request that was asked into a remedy text and a cause word.
 * read_of fills the request for a read, and connection cases set address, rack, slot, TSAPs or
 * connection type by hand. The cases compare whole texts, so any change of wording in hint must be
 * matched here. A refusal that belongs to the other kind of call, or one with no known remedy,
 * yields an empty text.
 */
#include "messages/hints.h"

#include <gtest/gtest.h>

namespace {

using messages::Call;
using plc::Area;
using plc::Refusal;

// reads_lines is set exactly when lines is non-empty. With lines, the remedy names the profile
// lines instead of the Strt=, No= or DBase= options. The block number matters only for data-block
// reads.
messages::Asked read_of(Area area, std::int32_t start, std::int64_t bytes, std::int32_t block = 0,
                        std::string_view lines = {}) {
    messages::Asked asked;
    asked.lines = lines;
    asked.reads_lines = !lines.empty();
    asked.area = area;
    asked.start_address = start;
    asked.byte_count = bytes;
    asked.data_block = block;
    return asked;
}

// One word is named as the word at the start address with "lies". A longer read names the first
// and the last word that starts within the bytes with "lie": 64 output bytes from 0 give AW0 to
// AW62, bytes 0 to 63. Data-block reads name the block and optimized access instead of bytes.
TEST(Hints, NameTheWordsTheBlockAndTheAreaOfTheRead) {
    const struct {
        Refusal refusal;
        messages::Asked asked;
        const char* hint;
    } cases[] = {
        {Refusal::AddressOutOfRange, read_of(Area::Merker, 4, 2),
         "MW4 (merker bytes 4 to 5) lies outside the controller's merkers: choose Strt= and No= within them"},
        {Refusal::AddressOutOfRange, read_of(Area::Output, 0, 64),
         "AW0 to AW62 (output bytes 0 to 63) lie outside the controller's outputs: choose Strt= and No= within them"},
        {Refusal::AddressOutOfRange, read_of(Area::DataBlock, 10, 2, 7),
         "DB7.DBW10 lies outside DB 7, or DB 7 has optimized block access (switch it off in the block's properties "
         "and download)"},
        {Refusal::ItemNotAvailable, read_of(Area::DataBlock, 0, 2, 65535),
         "DB 65535 does not exist in the controller: check DBase= and the profile"},
        // Only a data block is known to be missing when its item is.
        {Refusal::ItemNotAvailable, read_of(Area::Input, 0, 2), ""},
        {Refusal::None, read_of(Area::Input, 0, 2), ""},
        // Lines: the remedy names the refused item's lines, not the area options.
        {Refusal::ItemNotAvailable, read_of(Area::DataBlock, 0, 2, 99, "DB99.DBW0: Tank level"),
         "DB 99 does not exist in the controller: check the profile lines DB99.DBW0: Tank level"},
        {Refusal::AddressOutOfRange, read_of(Area::Input, 4, 2, 0, "EW4: Flow"),
         "EW4 (input bytes 4 to 5) lies outside the controller's inputs: check the profile lines EW4: Flow"},
        {Refusal::ReplyTooLarge, read_of(Area::Input, 0, 2),
         "the controller refuses a reply this large: read fewer "
         "words with No="},
        {Refusal::ReplyTooLarge, read_of(Area::Input, 0, 2, 0, "EW0: Flow"),
         "the controller refuses a reply this large: read fewer lines, e.g. by tags with Lines,Tag="},
        // What only a connection can meet gives no hint for a read.
        {Refusal::ConnectionClosed, read_of(Area::Input, 0, 2), ""},
        {Refusal::ConnectionRefused, read_of(Area::Input, 0, 2), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(messages::hint(Call::Read, c.refusal, c.asked), c.hint);
}

// NoAnswer names the address. ConnectionClosed names rack and slot, or the local and remote TSAPs
// once logo is set.
TEST(Hints, NameTheAddressAndTheRackAndSlotOrTsapsOfTheConnection) {
    messages::Asked s7;
    s7.address = "192.0.2.10";
    s7.rack = 0;
    s7.slot = 3;
    messages::Asked logo = s7;
    logo.logo = true;
    logo.local_tsap = "02.00";
    logo.remote_tsap = "20.00";
    EXPECT_EQ(messages::hint(Call::Connection, Refusal::NoAnswer, s7),
              "192.0.2.10 does not answer: check the address, the routing and any firewall on the way");
    EXPECT_EQ(messages::hint(Call::Connection, Refusal::ConnectionClosed, s7),
              "the controller closed the connection after the connection request: it accepts no connection for rack 0 "
              "slot 3 (S7-1200/1500: slot 1 or 0, S7-300: slot 2, S7-400: the CPU's slot), or it has no PG "
              "connection free: try SPS-ConTyp.: O (operator panel) or S (S7 Basic), or free a connection");
    EXPECT_EQ(messages::hint(Call::Connection, Refusal::ConnectionClosed, logo),
              "the LOGO! closed the connection after the connection request: SPS-Local 02.00 and SPS-Remote 20.00 "
              "must match a server connection configured in the LOGO!");
    // A refusal of the read gives no hint for a connection.
    EXPECT_EQ(messages::hint(Call::Connection, Refusal::AddressOutOfRange, s7), "");
}

// The same reset comes from a CPU whose connections of the type asked for are
// all taken: the hint names the type and the other two to try.
TEST(Hints, AConnectionClosedAfterTheRequestNamesTheTypeAskedForAndTheOthers) {
    // Types 1, 2 and 3 are named PG, OP and S7 Basic, and each offers the other two. Any other
    // number, 0 here, is named by its number and gets the same alternatives as type 1.
    const struct {
        std::uint16_t type;
        const char* ending;
    } cases[] = {
        {1,
         "or it has no PG connection free: try SPS-ConTyp.: O (operator panel) or S (S7 Basic), or free a "
         "connection"},
        {2,
         "or it has no OP connection free: try SPS-ConTyp.: S (S7 Basic) or P (programming device), or free a "
         "connection"},
        {3,
         "or it has no S7 Basic connection free: try SPS-ConTyp.: O (operator panel) or P (programming device), "
         "or free a connection"},
        {0,
         "or it has no connection of type 0 free: try SPS-ConTyp.: O (operator panel) or S (S7 Basic), or free "
         "a connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        messages::Asked s7;
        s7.rack = 1;
        s7.slot = 4;
        s7.connection_type = c.type;
        EXPECT_EQ(messages::hint(Call::Connection, Refusal::ConnectionClosed, s7),
                  std::string("the controller closed the connection after the connection request: it accepts no "
                              "connection for rack 1 slot 4 (S7-1200/1500: slot 1 or 0, S7-300: slot 2, S7-400: the "
                              "CPU's slot), ") +
                      c.ending);
    }
}

// Prometheus's s7_error names the row by its word: each row its own, the
// LOGO!'s closing its TSAPs, and no word where no hint is given.
TEST(Hints, NameTheCauseOfTheirRow) {
    using document::ErrorCause;
    // Data block 10 makes ItemNotAvailable give no_data_block, while the same refusal for an input
    // read gives other.
    messages::Asked s7 = read_of(Area::DataBlock, 0, 2, 10);
    s7.address = "192.0.2.10";
    messages::Asked logo = s7;
    logo.logo = true;
    const struct {
        Call call;
        Refusal refusal;
        messages::Asked asked;
        const char* word;
    } cases[] = {
        {Call::Read, Refusal::FunctionNotAvailable, s7, "put_get"},
        {Call::Read, Refusal::ItemNotAvailable, s7, "no_data_block"},
        {Call::Read, Refusal::ItemNotAvailable, read_of(Area::Input, 0, 2), "other"},
        {Call::Read, Refusal::AddressOutOfRange, s7, "out_of_range"},
        {Call::Read, Refusal::ReplyTooLarge, s7, "reply_too_large"},
        {Call::Read, Refusal::ProtectionLevel, s7, "protection"},
        {Call::Read, Refusal::None, s7, "other"},
        {Call::Connection, Refusal::ConnectionRefused, s7, "connection_refused"},
        {Call::Connection, Refusal::NoAnswer, s7, "unreachable"},
        {Call::Connection, Refusal::ConnectionClosed, s7, "rack_slot"},
        {Call::Connection, Refusal::ConnectionClosed, logo, "tsap"},
    };
    for (const auto& c : cases) {
        // hint_of must return the same text as hint for the same arguments, plus a cause that
        // cause_word turns into the row's word.
        const messages::Hint hint = messages::hint_of(c.call, c.refusal, c.asked);
        EXPECT_EQ(document::cause_word(hint.cause), c.word) << c.word;
        EXPECT_EQ(hint.text, messages::hint(c.call, c.refusal, c.asked));
    }
}

}  // namespace
