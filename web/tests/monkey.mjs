// SPDX-License-Identifier: GPL-3.0-or-later
// Random real input into the page in Debian's Chromium: clicks on any of its
// controls, typed text, keys, texts pasted whole (empty, huge, Unicode,
// several lines), and files dropped on the call records section (random
// bytes, or rows of dates, numbers and quotes, plain or named .gz), at a
// phone's, a laptop's or a desktop's width. Every action
// is written to a log before it is sent; after each one the page must answer
// within 2 s, with no script error and no unhandled rejection. A failure
// prints the log's path; --replay sends a log's actions again.
//   LIGNOMAT_SITE=build/web-site node web/tests/monkey.mjs [--seed N] [--actions N]
//   LIGNOMAT_SITE=build/web-site node web/tests/monkey.mjs --replay LOG
import { appendFileSync, mkdtempSync, readFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileUrl, launch, open } from "./browser.mjs";

const ANSWER_MS = 2000;
const TEXTS = ["", "120", "6,5", "9".repeat(10000), "é€😀\u200f\u0301日本\u00a0½", "1\r\n2\n3\t4", "1:30:0.5 loss 1", "-0", "1e308"];
const KEYS = ["Tab", "Shift+Tab", "Enter", "Escape", "Space", "Backspace", "Delete", "ArrowLeft", "ArrowRight",
              "ArrowUp", "ArrowDown", "Home", "End", "Control+a", "Control+z"];

// A generator of the same numbers for the same seed (mulberry32).
function random(seed) {
  let state = seed >>> 0;
  return (bound) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) % bound;
  };
}

function* randomActions(seed) {
  const pick = random(seed);
  const typed = "0123456789,.-+eE aéz€:%";
  for (;;) {
    const roll = pick(100);
    if (roll < 45) yield { kind: "click", index: pick(1000) };
    else if (roll < 65) yield { kind: "type", text: Array.from({ length: 1 + pick(8) }, () => typed[pick(typed.length)]).join("") };
    else if (roll < 88) yield { kind: "key", key: KEYS[pick(KEYS.length)] };
    else if (roll < 96) yield { kind: "paste", text: pick(TEXTS.length) };
    else yield { kind: "drop", name: NAMES[pick(NAMES.length)], rows: pick(2) === 0, seed: pick(1 << 30), size: pick(50000) };
  }
}

const NAMES = ["tickets.csv", "cdr.csv.gz", "smdr.tsv", "cdr.log", "Master.csv"];
const PIECES = ["2026-12-16 09:00:00", "16/12/2026 09:05", "1765875600", ",", ";", "\t", "\n", "\r\n", "\"", "\"\"",
                "120", "-5", "0", "3:00", "start", "duration", "end", "", "é", "\u00ff", "9".repeat(30)];

// A dropped file's bytes: random ones, or rows made of pieces of real ones.
function dropped(action) {
  const pick = random(action.seed);
  if (!action.rows) return Buffer.from(Array.from({ length: action.size }, () => pick(256)));
  let text = "start,duration,end\n";
  while (text.length < action.size) text += PIECES[pick(PIECES.length)];
  return Buffer.from(text, "latin1");
}

// The page's controls that a user can reach, in document order.
const CONTROLS = "button, input, label, summary, [tabindex], a[href]";

async function send(page, action) {
  if (action.kind === "click") {
    const controls = await page.$$(CONTROLS);
    const visible = [];
    // Inside a closed <details>, a control keeps a box but is not shown.
    for (const control of controls)
      if ((await control.boundingBox()) && (await control.evaluate((element) => element.checkVisibility()))) visible.push(control);
    if (visible.length > 0) await visible[action.index % visible.length].click();
  } else if (action.kind === "type") {
    await page.keyboard.type(action.text);
  } else if (action.kind === "key") {
    const keys = action.key.split("+");
    for (const key of keys) await page.keyboard.down(key);
    for (const key of keys.reverse()) await page.keyboard.up(key);
  } else if (action.kind === "paste") {
    await page.keyboard.sendCharacter(TEXTS[action.text]);
  } else {
    await page.evaluate((name, content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(content), (c) => c.charCodeAt(0))], name));
      const event = new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true });
      document.getElementById("records").dispatchEvent(event);
    }, action.name, dropped(action).toString("base64"));
  }
}

async function answers(page) {
  let timer;
  const late = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error("plus de réponse")), ANSWER_MS)));
  try {
    await Promise.race([page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true)))), late]);
  } finally {
    clearTimeout(timer);
  }
}

async function main() {
  const args = process.argv.slice(2);
  const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
  const replay = option("--replay", null);
  const lines = replay ? readFileSync(replay, "utf8").trim().split("\n").map((line) => JSON.parse(line)) : null;
  const settings = lines ? lines[0] : { seed: Number(option("--seed", "1")), width: [320, 800, 1280][Number(option("--seed", "1")) % 3] };
  const actions = lines ? lines.slice(1) : randomActions(settings.seed);
  const count = lines ? lines.length - 1 : Number(option("--actions", "300"));
  const log = path.join(mkdtempSync(path.join(os.tmpdir(), "lignomat-page-monkey-")), `graine-${settings.seed}.log`);
  appendFileSync(log, JSON.stringify(settings) + "\n");
  const browser = await launch("fr-FR");
  let done = 0;
  try {
    const page = await open(browser, fileUrl(), { width: settings.width });
    for (const action of actions) {
      if (done === count) break;
      appendFileSync(log, JSON.stringify(action) + "\n");
      await send(page, action);
      await answers(page);
      if (page.scriptErrors.length > 0) throw new Error(`erreur de script : ${page.scriptErrors[0]}`);
      ++done;
    }
    console.log(`${done} actions, ${settings.width} px, graine ${settings.seed} : la page répond, sans erreur`);
  } catch (failure) {
    console.log(`échec après l'action ${done + 1} : ${failure.message}\njournal : ${log}`);
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

await main();
