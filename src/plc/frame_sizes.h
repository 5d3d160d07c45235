// The sizes of a read request's and its reply's parts, as every S7 controller
// takes and sends them: what the request packing, the reply checks and the
// item size limit count with.
#pragma once

#include <cstdint>

namespace plc {

// Header and parameters of a Read Var request, and each item's address in it.
inline constexpr std::int64_t request_head_bytes = 12;
inline constexpr std::int64_t request_item_bytes = 12;
// Header and parameters (function, item count) of a Read Var reply.
inline constexpr std::int64_t reply_head_bytes = 14;
// Each item's head in a reply: return code, transport size, length.
inline constexpr std::int64_t reply_item_head_bytes = 4;
// The PDU most controllers negotiate (S7-300, S7-1200), the smallest in use.
inline constexpr std::int64_t smallest_pdu = 240;

}  // namespace plc
