// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of call records, away from the page's thread: the records
// core (lignomat-records, whose script comes first in this worker's file)
// reads the files' pieces as the page sends them, in order, without
// holding them. One reading per worker: the page starts the next one
// ahead, and stops a reading by ending its worker.
//
// In:  { wasm: ArrayBuffer|null } first (null: fetched beside this script),
//      then { words: [string], separator: string } to start a reading,
//      then { piece: ArrayBuffer|null, last: bool } for each piece of each
//      file, `last` on a file's end
// Out: { taken: bytes } for each piece read while the reading goes on,
//      then { status: "answered"|"stopped"|"failed", parts: [summary, refusals, hourly, marks, explanation] }
//      or { failure: text } when the core itself fails.
"use strict";

let starting = null;
let core = null;
let statuses = null;  // the core's words for its results, in their order
let reading = false;

function part(number) {
  const at = core._lignomat_records_part(number);
  return new TextDecoder().decode(core.HEAPU8.slice(at, at + core._lignomat_records_part_length(number)));
}

// What the core said of the last message: nothing more while it reads,
// or its answer.
function answer(result, taken) {
  const status = statuses[result];
  reading = status === "reading";
  if (reading) {
    if (taken !== undefined) postMessage({ taken });
    return;
  }
  postMessage({ status, parts: [0, 1, 2, 3, 4].map(part) });
}

async function handle(data) {
  if ("words" in data) {
    core = await starting;
    if (!statuses) {
      core._lignomat_records_statuses();
      statuses = part(0).split(",");
    }
    const input = new TextEncoder().encode(data.words.join("\0"));
    const at = core._lignomat_records_input(input.length);
    core.HEAPU8.set(input, at);  // after the room: the heap may have grown
    answer(core._lignomat_records_start(data.separator.charCodeAt(0)));
  } else if (reading) {
    const piece = new Uint8Array(data.piece || new ArrayBuffer(0));
    const at = core._lignomat_records_room(piece.length);
    core.HEAPU8.set(piece, at);
    answer(core._lignomat_records_step(data.last ? 1 : 0), piece.length);
  }
}

// The messages handled one after the other, the start of a reading
// awaiting the core before its pieces are read.
let handled = Promise.resolve();
self.onmessage = ({ data }) => {
  if ("wasm" in data) {
    starting = createLignomatRecords(data.wasm ? { wasmBinary: data.wasm } : {});
    starting.then((ready) => ready._lignomat_records_prepare(), () => {});  // a failure is said when a reading awaits it
    return;
  }
  handled = handled.then(() => handle(data)).catch((failure) => {
    reading = false;
    postMessage({ failure: String(failure && failure.message ? failure.message : failure) });
  });
};
