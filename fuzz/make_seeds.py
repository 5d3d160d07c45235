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
]:
    write("profile", name, header + body)

# word_decoding: bytes, name text, parameter line, then word index and byte count.
for name, data, word_name, line, word in [
        ("bcd_unit", b"\x12\x34\x00\x7B\xFF\x9C\x02\x50", b"Pressure;bar;Bcd", b"Plc1.txt Input,Strt=0,No=4", 0),
        ("int_negative", b"\x12\x34\x00\x7B\xFF\x9C\x02\x50", b"Flow;l/min", b"Plc1.txt Input,Strt=0,No=4", 2),
        ("override_bcd", b"\x12\x34\x00\x7B\xFF\x9C\x02\x50", b"Valve", b"Plc1.txt DBase=12,Strt=0,No=4,Bcd", 3),
        ("seventeen_bytes", bytes(range(0x10, 0x21)), b"Temp;Bcd;x", b"Plc1.txt Input,Int,Bcd", 8),
        ("empty", b"", b"", b"", 0),
]:
    write("word_decoding", name,
          data + fdp_string(word_name) + fdp_string(line) + fdp_small(word) + fdp_small(len(data)))

# sensor_output: message, then name and unit of each channel; from the back:
# flavour, ending, and each channel's value.
XML, STATISTIC, CONTEXT = range(3)
CLOSING, DOCUMENT_ERROR, FATAL, EARLY = range(4)


def document(flavour, ending, message, channels):
    front = fdp_string(message)
    back = b""
    for channel_name, unit, value in channels:
        front += fdp_string(channel_name) + fdp_string(unit)
        back = fdp_word_value(value) + back
    return front + back + fdp_small(ending) + fdp_small(flavour)


for name, flavour, ending, message, channels in [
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
    write("sensor_output", name, document(flavour, ending, message, channels))
