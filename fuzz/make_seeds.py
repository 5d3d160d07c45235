#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/, one directory per target.

The structured targets read their choices as FuzzedDataProvider does: strings
from the front, each ended by a backslash and one more character, and numbers
from the back, the last byte first.
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent / "corpus"
boiler = (pathlib.Path(__file__).resolve().parent.parent / "examples" / "Boiler.Prf").read_bytes()
# A profile with lines outside the window, a second data block and a byte line.
boiler_more = b"\r\n".join([
    b"IP-Addr....: 192.0.2.10", b"SPS-Rack...: 0", b"SPS-Slot...: 2", b"SPS-Type...: S7 - 300",
    b"SPS-ConTyp.: OP", b"SPS-Profile: Boiler.Prf", b"Description: Boiler house", b"Inputs of the burner",
    b"* EW0: Flow;l/min", b"* EW2: Pressure;bar;Bcd", b"* EW3: Pressure low byte", b"* EW10: Level;%", b"Outputs",
    b"* AW0: Valve", b"* MW4: Counter;;Bcd", b"* DB10.DBW0: Setpoint;degC", b"* DB10.DBW2: Mode",
    b"* DB11.DBW0: Other block", b"* DB10.DBB4: A byte", b""])


def write(target, name, data):
    directory = root / target
    directory.mkdir(parents=True, exist_ok=True)
    (directory / name).write_bytes(data)


def fdp_string(s):
    return s.replace(b"\\", b"\\\\") + b"\\x"


def fdp_small(value):  # a number with a range below 256: one byte
    return bytes([value])


def fdp_word_value(value):  # -1..65535: three bytes, the last one read first
    v = value + 1
    return bytes([v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF])


# integer_parse: the text itself.
for name, text in [("zero", b"0"), ("min", b"-2147483648"), ("max", b"+2147483647"), ("hex_dollar", b"  $7FFFFFFF"),
                   ("hex_0x", b"-0x1f"), ("hex_x", b"X80000000"), ("trailing_blank", b"12 ")]:
    write("integer_parse", name, text)

# parameter_line: the arguments, separated by NUL bytes.
for name, args in [("input", [b"Plc1.txt", b"Input,Strt=0,No=8"]),
                   ("output_capped_traced", [b"Plc1.txt", b"Output,Strt=10,No=40", b"Profiler.Prf"]),
                   ("dbase_bcd", [b"Plc1.txt", b"DBase=12,Strt=0,No=4,Bcd"]),
                   ("merkers", [b"Profiler.Prf", b"Merkers,Strt=100,No=6"]),
                   ("overview", [b"Plc1.txt", b"OverView,Group=40"]),
                   ("hex_count", [b"Plc1.txt", b"Input,No=$10"]),
                   ("comment", [b"Profiler.Prf", b"Input,Strt=0,No=4", b"#hall", b"(A)"])]:
    write("parameter_line", name, b"\0".join(args))

# profile: five selection bytes (prefix/overview, start selector, start, count,
# data block), then the file.
EW, AW, MW, DW, XB, XXX = range(6)
OVERVIEW = 0x80
for name, header, body in [
        ("boiler_input", bytes([EW, 4, 0, 4, 0]), boiler),
        ("boiler_dbase", bytes([DW, 4, 0, 2, 10]), boiler_more),
        ("boiler_overview", bytes([XB | OVERVIEW, 4, 0, 1, 0]), boiler_more),
        ("boiler_merker", bytes([MW, 4, 4, 2, 0]), boiler),
        ("boiler_lf_start_max", bytes([EW, 1, 0, 32, 0]), boiler.replace(b"\r\n", b"\n")),
        ("long_values_ctrl_z", bytes([EW, 4, 0, 0x40, 0]),
         b"IP-Addr....: " + b"1" * 120 + b"\r\nSPS-ConTyp.: S7 Basic\r\r\n* EW126: far" + b"x" * 150 +
         b"\x1a skipped\n* EW0: Flow;l/min\n\x1a* EW2: after the end\n"),
        ("bits_dbase", bytes([DW, 4, 0, 2, 10]),
         boiler_more + b"* DB10.DBX2.1: Burner on;;error<1\r\n* DB10.DBX0.7: Fault\r\n* DB10.DBX2.1: again\r\n"
         b"* DB11.DBX0.0: Other block\r\n* E0.8: other area\r\n"),
]:
    write("profile", name, header + body)

# word_decoding: bytes, name text, parameter line, then word index and byte count.
for name, data, word_name, line, word in [
        ("bcd_unit", b"\x12\x34\x00\x7B\xFF\x9C\x02\x50", b"Pressure;bar;Bcd", b"Plc1.txt Input,Strt=0,No=4", 0),
        ("int_negative", b"\x12\x34\x00\x7B\xFF\x9C\x02\x50", b"Flow;l/min", b"Plc1.txt Input,Strt=0,No=4", 2),
        ("override_bcd", b"\x12\x34\x00\x7B\xFF\x9C\x02\x50", b"Valve", b"Plc1.txt DBase=12,Strt=0,No=4,Bcd", 3),
        ("seventeen_bytes", bytes(range(0x10, 0x21)), b"Temp;Bcd;x", b"Plc1.txt Input,Int,Bcd", 8),
        ("empty", b"", b"", b"", 0),
        ("real_at_the_end", b"\x00\x07\x41\xAC\x00\x00", b"Temp;degC;Real", b"Plc1.txt Input,Strt=0,No=2", 1),
        ("real_nan", b"\x7F\xC0\x00\x00\x00\x05", b"Flow;;Real", b"Plc1.txt Input,Strt=0,No=3", 0),
        ("dint_override", b"\xFF\xFF\xFF\xFE", b"Total;l;DWord", b"Plc1.txt DBase=10,Strt=0,No=2,DInt", 0),
        ("comma_override_wins", b"\xC1\xAC\x00\x00", b"Speed;rpm;Word x;DInt", b"Plc1.txt Input,Real,No=2,Word", 0),
        ("lreal_at_the_end", b"\x00\x07\x41\x32\xD6\x87\x40\x00\x00\x00", b"Energy;kWh;LReal",
         b"Plc1.txt Input,Strt=0,No=2", 1),
        ("lreal_infinity", b"\xFF\xF0\x00\x00\x00\x00\x00\x00", b"Energy;;LReal", b"Plc1.txt Input,Strt=0,No=4", 3),
        ("ulint_override", b"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", b"Total;LInt", b"Plc1.txt DBase=10,No=4,ULInt", 3),
]:
    write("word_decoding", name,
          data + fdp_string(word_name) + fdp_string(line) + fdp_small(word) + fdp_small(len(data)))

# word_decoding with a bit line: as above, then the bit number's text; from
# the back the byte count, the word count, the start address and the bit
# line's byte offset.
for name, data, word_name, line, bit, start, words, offset in [
        ("bit_line", b"\x01\x2C\xA5\x80", b"Pump running;;error<1", b"Plc1.txt Input,Strt=0,No=2", b"3", 0, 2, 2),
        ("bit_outside", b"\x05\x80", b"Door", b"Plc1.txt DBase=10,Strt=4,No=1", b"8", 4, 1, 1),
]:
    write("word_decoding", name,
          data + fdp_string(word_name) + fdp_string(line) + fdp_string(bit) + fdp_small(offset) + fdp_small(start) +
          fdp_small(words - 1) + fdp_small(len(data)))

# sensor_output: message, then name and unit of each channel; from the back:
# output_format, ending, and each channel's value.
XML, STATISTIC, CONTEXT = range(3)
CLOSING, DOCUMENT_ERROR, FATAL, EARLY = range(4)


def document(output_format, ending, message, channels):
    front = fdp_string(message)
    back = b""
    for channel_name, unit, value in channels:
        front += fdp_string(channel_name) + fdp_string(unit)
        back = fdp_word_value(value) + back
    return front + back + fdp_small(ending) + fdp_small(output_format)


for name, output_format, ending, message, channels in [
        ("xml_good_run", XML, CLOSING, b"(SPS) Boiler house: Word-Values for Input",
         [(b"EW0: Boiler", b"bar", 12), (b"EW2: Pump", b"Int", 65531)]),
        ("xml_markup_in_names", XML, DOCUMENT_ERROR, b" Unit Connection: a<b & c>d ",
         [(b"EW0: a<b & c>d", b"m&sup3;", 32768), (b"MW4: Spare", b"", 0)]),
        ("statistic_twelve", STATISTIC, CLOSING, b"(SPS) : Word-Values for Merker",
         [(b"MW%d: x" % (2 * k), b"Bcd" if k % 2 else b"", 9999 - k) for k in range(12)]),
        ("context_key_characters", CONTEXT, FATAL, b"Error 1008: SPS Date/Time failed...",
         [(b"DB1.DBW0: a/b\\c[d]*(e)", b"Int", 7)]),
        ("xml_early_error", XML, EARLY, b"Error 1007: Profile Parameters invalid...", []),
]:
    write("sensor_output", name, document(output_format, ending, message, channels))

# controller_wire: a byte choosing the run (bits 0-1 selection: 0 inputs No=3,
# 1 overview, 2 data block No=2, 3 inputs No=32; bit 2 trace; bits 3-4
# output_format: 0 XML, 1 Statistic, 2 ConText; bit 5 LOGO!; bit 6 Lines of
# 21 data blocks, in two requests), then the peer's replies to the client's
# frames, each ended by "NEXT".
INPUTS3, OVERVIEW_SEL, DBASE2, INPUTS32 = range(4)
TRACED, LOGO, LINES = 4, 0x20, 0x40


def choice(selection, traced=False, output_format=XML, logo=False, lines=False):
    return bytes([selection | (TRACED if traced else 0) | output_format << 3 | (LOGO if logo else 0) |
                  (LINES if lines else 0)])


def be16(value):
    return struct.pack(">H", value)


# Frames as Snap7's server sends them (tests/support/hostile_peer.cpp).
connection_confirm = bytes([0x03, 0x00, 0x00, 0x16, 0x11, 0xD0, 0x00, 0x01, 0x00, 0x01, 0x00,
                            0xC0, 0x01, 0x0A, 0xC1, 0x02, 0x01, 0x00, 0xC2, 0x02, 0x01, 0x02])
disconnect_request = bytes([0x03, 0x00, 0x00, 0x0B, 0x06, 0x80, 0x00, 0x01, 0x00, 0x01, 0x00])


def data_frame(s7, declared=None, last=True):
    return b"\x03\x00" + be16(len(s7) + 7 if declared is None else declared) + bytes([0x02, 0xF0, 0x80 if last else 0x00]) + s7


def setup_reply(pdu_length=480):
    return data_frame(bytes([0x32, 0x03, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0, 0xF0, 0, 0, 1, 0, 1]) + be16(pdu_length))


clock_reply = data_frame(bytes([0x32, 0x07, 0, 0, 0x01, 0, 0, 0x0C, 0, 0x0E, 0, 0x01, 0x12, 0x08, 0x12, 0x87, 0x01, 0,
                                0, 0, 0, 0, 0xFF, 0x09, 0, 0x0A, 0, 0x20, 0x26, 0x12, 0x14, 0x07, 0x04, 0x09, 0, 0x01]))


def read_s7(items, count=None):  # items: (return code, transport, declared length, data)
    data = b""
    for code, transport, length, item_data in items:
        data += bytes([code, transport]) + be16(length) + item_data + (b"\0" if len(item_data) % 2 else b"")
    return bytes([0x32, 0x03, 0, 0, 0, 0]) + be16(2) + be16(len(data)) + be16(0) + \
        bytes([0x04, len(items) if count is None else count]) + data


def good_read_s7(area):
    return read_s7([(0xFF, 0x04, 8 * len(area), area)] * 3 + [(0xFF, 0x09, 2, b"\x00\x10"), (0xFF, 0x09, 2, b"\x00\x05"),
                                                              (0xFF, 0x04, 8 * len(area), area)])


def fragments(s7, sizes):  # s7 cut into DT frames of these sizes, the rest in the last one
    frames, at = [], 0
    for size in sizes:
        frames.append(data_frame(s7[at:at + size], last=False))
        at += size
    return b"".join(frames) + data_frame(s7[at:])


def with_sequence(frame, number):
    """The frame with this sequence number in its S7 header, as Snap7 counts:
    each request of a client takes the next, from 0 (the PDU negotiation),
    written in the machine's byte order (little-endian here)."""
    if len(frame) < 13 or frame[5] != 0xF0 or frame[7] != 0x32:
        return frame
    return frame[:11] + struct.pack("<H", number) + frame[13:]


def conversation(run, read, clock=clock_reply, setup=None, logo=False):
    """The replies of one connection; read is the reply to the read request,
    or a list of replies to the parts of a split read. Each read reply gets
    its request's sequence number: 2 after the clock read, 1 without."""
    reads = read if isinstance(read, list) else [read]
    first = 1 if logo else 2
    reads = [with_sequence(r, first + k) for k, r in enumerate(reads)]
    replies = [connection_confirm, setup_reply() if setup is None else setup] + ([] if logo else [clock]) + reads
    return run + b"NEXT".join(replies)


words3 = bytes([0x01, 0x2C, 0x01, 0x23, 0xFF, 0xFE])
words32 = bytes(range(0x40, 0x80))
read3 = good_read_s7(words3)
item1 = (0xFF, 0x04, 48, words3)
timer = (0xFF, 0x09, 2, b"\x00\x10")
for name, data in [
        ("good_input", conversation(choice(INPUTS3), data_frame(read3))),
        ("good_overview_statistic_traced",
         conversation(choice(OVERVIEW_SEL, True, STATISTIC), data_frame(good_read_s7(b"\x12\x34")))),
        ("good_dbase_context", conversation(choice(DBASE2, output_format=CONTEXT), data_frame(good_read_s7(words3[:4])))),
        ("good_32_words_traced", conversation(choice(INPUTS32, True), data_frame(good_read_s7(words32)))),
        ("good_logo", conversation(choice(INPUTS3, logo=True), data_frame(read3), logo=True)),
        # A PDU of 240 bytes: the 32 words come in two reads, of 48 and 16 bytes.
        ("good_32_words_in_parts",
         conversation(choice(INPUTS32), [data_frame(good_read_s7(words32[:48])),
                                         data_frame(good_read_s7(words32[48:]))], setup=setup_reply(240))),
        ("retry_after_garbage", choice(INPUTS3) + b"no frame at all\r\nNEXT" + conversation(b"", data_frame(read3))),
        ("clock_refused", conversation(choice(INPUTS3, True), data_frame(read3), clock=data_frame(
            bytes([0x32, 0x07, 0, 0, 0x01, 0, 0, 0x0C, 0, 0x04, 0, 0x01, 0x12, 0x08, 0x12, 0x87, 0x01, 0, 0, 0, 0x81,
                   0x04, 0x0A, 0, 0, 0])))),
        ("read_three_fragments", conversation(choice(INPUTS3), fragments(read3, [10, 20]))),
        ("read_empty_fragments", conversation(choice(INPUTS32), fragments(good_read_s7(words32), [200] + [0] * 60))),
        ("read_far_fragments", conversation(choice(INPUTS3), fragments(read3 + bytes(1200 - len(read3)) + b"C" * 100,
                                                                       [1200] + [0] * 60))),
        ("read_65_fragments", conversation(choice(INPUTS3), fragments(read3, [12] + [0] * 64))),
        # The second fragment announces more than the buffer has left.
        ("read_fragments_outgrowing", conversation(choice(INPUTS3), data_frame(read3[:12], last=False) +
                                                   data_frame(read3[12:], declared=4096))),
        ("read_shorter_than_header", conversation(choice(INPUTS3), data_frame(read3[:6]))),
        ("read_cut_inside_item1", conversation(choice(INPUTS3), data_frame(read3[:17]))),
        ("read_frame_cut_short", conversation(choice(INPUTS3), data_frame(read3)[:30])),
        ("read_items_two_of_six", conversation(choice(INPUTS3, True), data_frame(
            read_s7([(0xFF, 0x04, 16, words3[:2])] * 3 + [timer, timer, (0xFF, 0x04, 16, words3[:2])])))),
        ("read_claims_65535", conversation(choice(INPUTS3), data_frame(read_s7([(0xFF, 0x09, 0xFFFF, words3)] * 6)))),
        ("read_header_only", conversation(choice(INPUTS3), data_frame(read3[:12]))),
        ("read_disconnect_request", conversation(choice(INPUTS3), disconnect_request)),
        ("negotiation_one_byte", conversation(choice(INPUTS3), data_frame(read3), setup=data_frame(b"\x32"))),
        ("negotiation_pdu_240", conversation(choice(INPUTS3, output_format=STATISTIC), data_frame(read3),
                                             setup=setup_reply(240))),
        ("extra_512_bytes", conversation(choice(INPUTS3), data_frame(read3) + bytes(range(256)) * 2)),
        ("tpkt_length_65535", conversation(choice(INPUTS3), data_frame(read3, declared=0xFFFF))),
        # Replies that do not answer the read request, items answered with the
        # reserved code 0x00, clock replies cut short, hang-ups mid-wait, and
        # PDUs too small for a read; single and split reads.
        ("inputs_code_zero", conversation(choice(INPUTS3), data_frame(
            read_s7([(0x00, 0x00, 0, b"")] + [item1] * 2 + [timer, timer, item1])))),
        ("split_second_part_code_zero",
         conversation(choice(INPUTS32, True), [data_frame(good_read_s7(words32[:48])), data_frame(
             read_s7([(0x00, 0x00, 0, b"")] + [(0xFF, 0x04, 128, words32[48:])] * 2 +
                     [timer, timer, (0xFF, 0x04, 128, words32[48:])]))], setup=setup_reply(240))),
        ("split_first_reply_again",
         choice(INPUTS32) + b"NEXT".join([connection_confirm, setup_reply(170), clock_reply] +
                                         [with_sequence(data_frame(good_read_s7(words32[:32])), 2)] * 2)),
        ("read_reply_to_the_clock_sequence",
         choice(INPUTS3) + b"NEXT".join([connection_confirm, setup_reply(), clock_reply,
                                         with_sequence(data_frame(read3), 1)])),
        ("read_reply_early_with_the_clock",
         choice(INPUTS3) + b"NEXT".join([connection_confirm, setup_reply(), clock_reply + data_frame(read3),
                                         with_sequence(data_frame(read3), 2)])),
        ("read_ack_rosctr_2", conversation(choice(INPUTS3), data_frame(read3[:1] + b"\x02" + read3[2:]))),
        ("read_userdata_rosctr_7", conversation(choice(INPUTS3), data_frame(read3[:1] + b"\x07" + read3[2:]))),
        ("read_function_5", conversation(choice(INPUTS3), data_frame(read3[:12] + b"\x05" + read3[13:]))),
        ("read_ack_refusing", conversation(choice(INPUTS3, True), data_frame(
            bytes([0x32, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0x85, 0x00])))),
        ("clock_cut_short", conversation(choice(INPUTS3, True), data_frame(read3), clock=clock_reply[:7 + 30])),
        ("clock_cut_short_frame", conversation(choice(INPUTS3, True), data_frame(read3),
                                               clock=data_frame(clock_reply[7:7 + 22]))),
        # The peer ends its stream after its last reply: a read reply cut
        # short, or none, meets the end of stream while the client waits.
        ("hang_up_inside_read_reply", conversation(choice(INPUTS3), data_frame(read3)[:30])),
        ("hang_up_before_read_reply", conversation(choice(INPUTS3, logo=True), b"", logo=True)),
        ("hang_up_inside_second_part",
         conversation(choice(INPUTS32), [data_frame(good_read_s7(words32[:48])),
                                         data_frame(good_read_s7(words32[48:]))[:20]], setup=setup_reply(240))),
        ("negotiation_pdu_40", conversation(choice(INPUTS3), data_frame(read3), setup=setup_reply(40))),
        ("negotiation_pdu_84", conversation(choice(INPUTS3), data_frame(read3), setup=setup_reply(84))),
        # Lines of 21 data blocks: 20 items in the first request, 1 in the
        # second; the same with the second reply refusing its block.
        ("good_lines_two_requests",
         conversation(choice(0, lines=True), [data_frame(read_s7([(0xFF, 0x04, 16, b"\x00\x2A")] * 20)),
                                              data_frame(read_s7([(0xFF, 0x04, 16, b"\x02\x50")]))])),
        ("lines_second_request_refused",
         conversation(choice(0, True, CONTEXT, lines=True),
                      [data_frame(read_s7([(0xFF, 0x04, 16, b"\x00\x2A")] * 20)),
                       data_frame(read_s7([(0x0A, 0x00, 0, b"")]))])),
]:
    write("controller_wire", name, data)
