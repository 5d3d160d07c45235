// The Node.js peer of the benchmark: one sensor run's controller traffic on the
// pure-JS nodes7 package (connect, one multi-item read of inputs, outputs,
// merkers, timer 0, counter 0 and a data block, disconnect), then a fixed
// document. nodes7 has no clock read, so that request is missing here.
//
//   node read.js ADDRESS START BYTES DATABLOCK
"use strict";
const NodeS7 = require("nodes7");

const [host, start = "0", bytes = "2", dataBlock = "10"] = process.argv.slice(2);
if (!host) {
    process.stderr.write("usage: node read.js ADDRESS START BYTES DATABLOCK\n");
    process.exit(2);
}
const items = [
    `IB${start}.${bytes}`,
    `QB${start}.${bytes}`,
    `MB${start}.${bytes}`,
    "T0",
    "C0",
    `DB${dataBlock},BYTE${start}.${bytes}`,
];

const conn = new NodeS7({ silent: true });
// nodes7 schedules a reconnect timer that would keep the process alive for
// seconds after the work is done: every way out ends the process itself.
const fail = (what) => {
    process.stderr.write(`nodes7 peer: ${what}\n`);
    process.exit(1);
};
conn.initiateConnection({ host, port: 102, rack: 0, slot: 2, timeout: 2000, debug: false }, (err) => {
    if (err !== undefined) fail(`connection failed: ${err}`);
    conn.addItems(items);
    conn.readAllItems((anyBad, values) => {
        // The bytes must have arrived; timer and counter are not shown.
        const data = values[items[5]];
        if (!Array.isArray(data) || data.length !== Number(bytes)) fail("read failed");
        conn.dropConnection(() => {
            process.stdout.write("\r\n<Prtg>\r\n<Text>nodes7 read done</Text>\r\n</Prtg>\r\n");
            process.exit(0);
        });
    });
});
