// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of call records, away from the page's thread: the records
// core (lignomat-records, whose script comes first in this worker's file)
// reads the files the page sends, piece by piece, without holding them.
// One reading per worker: the page starts the next one ahead, and stops a
// reading by ending its worker.
//
// In:  { wasm: ArrayBuffer|null } first (null: fetched beside this script),
//      then { files: [File], words: [string], separator: string }
// Out: { progress: bytes } now and then, then
//      { status: "answered"|"stopped"|"failed", parts: [summary, refusals, hourly, marks] }
//      or { failure: text } when the core itself fails.
"use strict";

// What one call to the browser reads of a file; the core asks for less at
// a time and is served from it.
const kSlice = 16 << 20;
const kProgressEveryMs = 100;

function reader(files, core) {
  const sync = new FileReaderSync();
  const offsets = files.map(() => 0);
  let held = new Uint8Array(0);
  let heldFile = -1;
  let taken = 0;
  let done = 0;
  let shown = 0;
  return (file, at, size) => {
    if (file !== heldFile || taken === held.length) {
      const start = offsets[file];
      held = new Uint8Array(sync.readAsArrayBuffer(files[file].slice(start, start + kSlice)));
      offsets[file] += held.length;
      heldFile = file;
      taken = 0;
    }
    const count = Math.min(size, held.length - taken);
    core.HEAPU8.set(held.subarray(taken, taken + count), at);  // the heap may have grown: read it anew
    taken += count;
    done += count;
    if (performance.now() - shown > kProgressEveryMs) {
      shown = performance.now();
      postMessage({ progress: done });
    }
    return count;
  };
}

let starting = null;

self.onmessage = async ({ data }) => {
  if ("wasm" in data) {
    starting = createLignomatRecords(data.wasm ? { wasmBinary: data.wasm } : {});
    starting.catch(() => {});  // said when a reading awaits it
    return;
  }
  const { files, words, separator } = data;
  try {
    const core = await starting;
    core.readRecords = reader(files, core);
    const input = new TextEncoder().encode(words.join("\0"));
    core.HEAPU8.set(input, core._lignomat_records_input(input.length));
    const status = ["answered", "stopped", "failed"][core._lignomat_records_run(separator.charCodeAt(0))];
    const text = new TextDecoder();
    const parts = [0, 1, 2, 3].map((part) => {
      const at = core._lignomat_records_part(part);
      return text.decode(core.HEAPU8.slice(at, at + core._lignomat_records_part_length(part)));
    });
    postMessage({ status, parts });
  } catch (failure) {
    postMessage({ failure: String(failure && failure.message ? failure.message : failure) });
  }
};
