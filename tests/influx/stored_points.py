#!/usr/bin/env python3
"""What InfluxDB holds against what the sensor's documents wrote, for
tests/influx/run-influx-test. Each command prints one problem a line and
nothing when the server holds what it should.

  values URL DB DOC...           every s7 line's value and state, by its address
  readme URL DB QUERIES DOC...   each query of the file QUERIES (a line each)
                                 returns the documents' lines it asks for
  run URL DB DOC OK              the s7_run line: its tags and fields, ok as OK
  names URL DB CONTROLLER MESSAGE [ADDRESS CHANNEL UNIT]...
                                 the tags and the message byte for byte (an
                                 empty UNIT: no unit tag)
"""

import json
import os
import re
import sys
import urllib.parse
import urllib.request


def argument(text):
    """A command-line argument as the UTF-8 text its bytes hold."""
    return os.fsencode(text).decode("utf-8")


def split_unescaped(text, separator, quotes=False, most=-1):
    """Splits at each separator that no backslash escapes (with quotes, also
    not within a quoted string), at most most times."""
    parts, start, i, quoted = [], 0, 0, False
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if quotes and c == '"':
            quoted = not quoted
        elif c == separator and not quoted and most != 0:
            parts.append(text[start:i])
            start = i + 1
            most -= 1
        i += 1
    parts.append(text[start:])
    return parts


def tag_text(text):
    # InfluxDB 1.x takes a backslash as an escape only before these three.
    for c in ", =":
        text = text.replace("\\" + c, c)
    return text


class Number(str):
    """A field written as a number, as its text."""


def field_value(text):
    """A string field as its text, a boolean as bool, a number as Number."""
    if text.startswith('"'):
        out, i = [], 1
        while i < len(text) - 1:
            if text[i] == "\\" and text[i + 1] in '"\\':
                i += 1
            out.append(text[i])
            i += 1
        return "".join(out)
    if text in ("true", "false"):
        return text == "true"
    return Number(text)


def parse_line(line):
    """(measurement, tags, fields) of a line of line protocol without a time."""
    head, fields_text = split_unescaped(line, " ", most=1)
    measurement, *tag_texts = split_unescaped(head, ",")
    tags = {}
    for tag in tag_texts:
        name, value = split_unescaped(tag, "=", most=1)
        tags[tag_text(name)] = tag_text(value)
    fields = {}
    for field in split_unescaped(fields_text, ",", quotes=True):
        name, value = split_unescaped(field, "=", most=1)
        fields[name] = field_value(value)
    return measurement, tags, fields


def documents(paths):
    """The lines of the documents, parsed, in the order written."""
    lines = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            lines += [parse_line(line) for line in f.read().splitlines() if line]
    return lines


class Server:
    def __init__(self, url, db):
        self.url, self.db = url, db

    def rows(self, query):
        """The rows a query returns, each a dict by column."""
        address = self.url + "/query?" + urllib.parse.urlencode({"db": self.db, "q": query})
        with urllib.request.urlopen(address, timeout=10) as reply:
            answer = json.load(reply)
        result = answer["results"][0]
        if "error" in result:
            raise QueryError(f"{query}: {result['error']}")
        rows = []
        for series in result.get("series", []):
            rows += [dict(zip(series["columns"], values)) for values in series["values"]]
        return rows


class QueryError(Exception):
    pass


def shown(value):
    """A stored or expected value for a problem line: a text as it is, between
    guillemets (a backslash single, a blank at either end seen)."""
    return f"«{value}»" if isinstance(value, str) else repr(value)


def influxql_string(text):
    """text as an InfluxQL string literal."""
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def by_address(address):
    return f'WHERE "address" = {influxql_string(address)}'


def number(value):
    """A number as float64, or None for anything else (also text such as
    300i that line protocol reads as another type)."""
    if isinstance(value, bool):
        return None
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def same_numbers(stored, written):
    # The documents' numbers are decimal texts; InfluxDB keeps them as
    # float64, which a 64-bit integer beyond 2^53 cannot hold exactly.
    return len(stored) == len(written) and all(
        isinstance(s, (int, float)) and number(s) is not None and number(s) == number(w)
        for s, w in zip(stored, written)
    )


def values(server, paths):
    written = {}
    for measurement, tags, fields in documents(paths):
        if measurement != "s7":
            continue
        if "address" in tags:
            written.setdefault(tags["address"], []).append(fields)
        else:
            yield f"an s7 line without an address tag: {tags} {fields}"
    if not written:
        yield "the documents hold no s7 line with an address"
    for address, points in written.items():
        rows = server.rows(f'SELECT "value", "state" FROM "s7" {by_address(address)}')
        stored = [row["value"] for row in rows]
        want = [point.get("value") for point in points]
        if not same_numbers(stored, want):
            yield f"{address}: stored values {stored}, the documents wrote {want}"
        states = [row["state"] for row in rows]
        if states != [point.get("state") for point in points]:
            yield f"{address}: stored states {states}, the documents wrote {[p.get('state') for p in points]}"


def influxql_text(literal):
    """The text of an InfluxQL string literal's inside."""
    return re.sub(r"\\(.)", r"\1", literal)


def readme(server, queries, paths):
    """Each query of the form SELECT "a", "b" FROM "m" WHERE "t" = 'v' AND ...
    returns the fields a, b of the documents' lines m whose tags match."""
    lines = documents(paths)
    for query in queries:
        form = re.fullmatch(r'SELECT (.+) FROM "(\w+)" WHERE (.+?);?', query)
        if not form:
            yield f"cannot read the README's query: {query}"
            continue
        columns = [column.strip().strip('"') for column in form.group(1).split(",")]
        conditions = re.findall(r"\"(\w+)\" = '((?:[^'\\]|\\.)*)'", form.group(3))
        if " AND ".join(f'"{tag}" = \'{value}\'' for tag, value in conditions) != form.group(3):
            yield f"cannot read the README's query (only tag = 'text' AND ...): {query}"
            continue
        want = [
            [fields.get(column) for column in columns]
            for measurement, tags, fields in lines
            if measurement == form.group(2)
            and all(tags.get(tag) == influxql_text(value) for tag, value in conditions)
        ]
        if not want:
            yield f"no document has a line the query asks for: {query}"
        stored = [[row.get(column) for column in columns] for row in server.rows(query)]
        if len(stored) != len(want) or not all(
            same_numbers([s], [w]) if isinstance(w, Number) else s == w
            for got, wrote in zip(stored, want)
            for s, w in zip(got, wrote)
        ):
            yield f"{query}: returns {stored}, the documents wrote {want}"


def run(server, path, ok):
    lines = [line for line in documents([path]) if line[0] == "s7_run"]
    if len(lines) != 1:
        yield f"the document has {len(lines)} s7_run lines"
        return
    _, tags, fields = lines[0]
    rows = server.rows('SELECT * FROM "s7_run"')
    if len(rows) != 1:
        yield f"stored {len(rows)} s7_run points: {rows}"
        return
    row = rows[0]
    if row.get("ok") is not (ok == "true"):
        yield f"ok: stored {row.get('ok')!r}, expected {ok}"
    for name, value in {**tags, **fields}.items():
        if name != "ok" and row.get(name) != value:
            yield f"{name}: stored {shown(row.get(name))}, the document wrote {shown(value)}"


def names(server, controller, message, points):
    rows = server.rows('SELECT * FROM "s7"')
    for address, channel, unit in points:
        found = [row for row in rows if row.get("address") == address]
        if len(found) != 1:
            yield f"{address}: {len(found)} points stored, expected 1 (stored: {rows})"
            continue
        row = found[0]
        # Texts from the JSON answer and from UTF-8 arguments: equal as
        # characters is equal byte for byte.
        for name, want in (("controller", controller), ("channel", channel), ("unit", unit or None)):
            if row.get(name) != want:
                yield f"{address}: tag {name} stored {shown(row.get(name))}, expected {shown(want)}"
        # The tag as a query finds it, written as an InfluxQL string.
        named = server.rows(f'SELECT "value" FROM "s7" WHERE "channel" = {influxql_string(channel)}')
        if len(named) != 1:
            yield f'{address}: WHERE "channel" = {influxql_string(channel)} finds {len(named)} points'
    runs = server.rows('SELECT * FROM "s7_run"')
    if len(runs) != 1:
        yield f"stored {len(runs)} s7_run points: {runs}"
        return
    for name, want in (("controller", controller), ("message", message)):
        if runs[0].get(name) != want:
            yield f"s7_run: {name} stored {shown(runs[0].get(name))}, expected {shown(want)}"


def main(argv):
    command, url, db, *rest = [argument(a) for a in argv[1:]]
    server = Server(url, db)
    if command == "values":
        problems = values(server, rest)
    elif command == "readme":
        with open(rest[0], encoding="utf-8") as f:
            problems = readme(server, f.read().splitlines(), rest[1:])
    elif command == "run":
        problems = run(server, rest[0], rest[1])
    elif command == "names":
        points = [tuple(rest[i : i + 3]) for i in range(2, len(rest), 3)]
        problems = names(server, rest[0], rest[1], points)
    else:
        raise SystemExit(f"stored_points.py: unknown command {command}")
    try:
        for problem in problems:
            print(problem)
    except QueryError as error:
        print(f"the query failed: {error}")


if __name__ == "__main__":
    main(sys.argv)
