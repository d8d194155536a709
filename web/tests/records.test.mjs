// SPDX-License-Identifier: GPL-3.0-or-later
// Call records in the page, in Debian's Chromium: export files chosen or
// dropped, read with the form's options; what the page shows and lets
// download is what the native lignomat-cli writes for the same files and
// options, byte for byte.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { gzipSync } from "node:zlib";
import { fileUrl, launch, open, serve } from "./browser.mjs";

const cli = process.env.LIGNOMAT_NATIVE_CLI;
if (!cli) throw new Error("LIGNOMAT_NATIVE_CLI : le lignomat-cli natif dont la page doit donner les réponses");
const examples = path.resolve(import.meta.dirname, "../../docs/examples");
const realLayouts = path.resolve(import.meta.dirname, "../../records/tests/data");
const timeZone = "Europe/Paris";

let server;
let browser;
let folder;
before(async () => {
  server = await serve();
  browser = await launch("fr-FR", { timeZone });
  folder = await mkdtemp(path.join(os.tmpdir(), "lignomat-tickets-"));
  await writeGenerated();
});
after(async () => {
  await browser.close();
  await server.close();
  await rm(folder, { recursive: true, force: true });
});

// Three days of calls from a fixed seed, as a spreadsheet writes them, with
// rows the reading refuses and bytes that are no UTF-8 in a column it
// does not read; the same compressed; and random bytes.
async function writeGenerated() {
  let seed = 20261217;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const rows = ["début;durée;groupe"];
  for (let i = 0; i < 3000; ++i) {
    const day = 14 + Math.floor(random() * 3);
    const minute = Math.floor(random() * 1440);
    const time = `${String(Math.floor(minute / 60)).padStart(2, "0")}:${String(minute % 60).padStart(2, "0")}`;
    rows.push(`${day}/12/2026 ${time};${Math.floor(random() * 600)};${random() < 0.5 ? "accueil" : "ventes"}`);
  }
  rows.splice(100, 0, "demain;60;accueil", "14/12/2026 10:00;-5;accueil", "14/12/2026 11:00;trois;accueil");
  const text = Buffer.concat([Buffer.from(rows.join("\r\n") + "\r\n"), Buffer.from("15/12/2026 08:00;60;caf\xe9\r\n", "latin1")]);
  await writeFile(path.join(folder, "tickets.csv"), text);
  await writeFile(path.join(folder, "tickets.csv.gz"), gzipSync(text));
  const noise = Buffer.alloc(20000);
  for (let i = 0; i < noise.length; ++i) noise[i] = Math.floor(random() * 256);
  await writeFile(path.join(folder, "hasard.csv"), noise);
}

// The companion's answer for the same files and options: its output, and
// its refused rows without the program's name.
async function companion(files, fields, model = [], more = []) {
  const args = ["--separator=,", ...model, "records", ...optionsOf(fields), ...more, ...files.map((f) => path.basename(f))];
  const run = promisify(execFile)(cli, args, { cwd: path.dirname(files[0]), env: { ...process.env, TZ: timeZone } });
  const { stdout, stderr } = await run.catch((failure) => failure);
  const refusals = stderr.split("\n").filter((line) => line !== "" && !line.startsWith("Aide : "))
    .map((line) => line.replace(/^lignomat-cli : /, ""));
  return { stdout, refusals };
}

// The options of the form's fields; a box ticked (true) is an option alone.
function optionsOf(fields) {
  return Object.entries(fields).flatMap(([name, value]) =>
    value === true ? [`--${name}`] : value.split("\n").map((line) => `--${name}=${line}`));
}

// Fills the form's fields as a user does, then chooses the files: the
// reading starts.
async function read(page, files, fields = {}, model = null) {
  const selects = new Set(["format", "date-order", "delimiter", "codec"]);
  if (Object.keys(fields).some((name) => !["loss"].includes(name))) await page.click("#records-options summary");
  for (const [name, value] of Object.entries(fields)) {
    if (value === true) {
      await page.click(`#records-${name}`);
    } else if (selects.has(name)) {
      await page.select(`#records-${name}`, value);
    } else {
      await page.click(`#records-${name}`);
      await page.keyboard.type(value);
    }
  }
  if (model) {
    await page.click(`input[name="records-model"][value="${model.name}"]`);
    await page.click(`#records-${model.name}`);
    await page.keyboard.type(model.value);
  }
  const input = await page.$("#records-file");
  await input.uploadFile(...files);
  return readingDone(page);
}

// Waits for the reading's end: the result, or what stopped it.
async function readingDone(page) {
  await page.waitForFunction(() => {
    const $ = (id) => document.getElementById(id);
    return !$("records").hasAttribute("aria-busy") && (!$("records-result").hidden || $("records-problems").textContent !== "");
  }, { timeout: 60000 });
  return page.evaluate(() => ({
    summary: document.getElementById("records-result").hidden ? null : document.getElementById("records-summary").textContent,
    problems: [...document.querySelectorAll("#records-problems p")].map((p) => p.textContent),
    refusals: [...document.querySelectorAll("#records-refusals li")].map((li) => li.textContent),
    chart: document.getElementById("records-chart").querySelector("[data-role=traffic]") !== null,
    chartName: document.getElementById("records-chart-caption").textContent,
    heatCells: document.getElementById("records-heat").querySelectorAll("rect").length,
    explanation: document.getElementById("records-explain").textContent,
  }));
}

async function downloads(page, ids) {
  const where = await mkdtemp(path.join(os.tmpdir(), "lignomat-telechargement-"));
  try {
    const cdp = await page.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: where });
    const texts = [];
    for (const [id, name] of ids) {
      await page.click(`#${id}`);
      let files = [];
      for (let i = 0; i < 100 && !files.includes(name); ++i) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        files = await readdir(where);
      }
      texts.push(await readFile(path.join(where, name), "utf8"));
    }
    return texts;
  } finally {
    await rm(where, { recursive: true, force: true });
  }
}

const cases = [
  { file: `${examples}/asterisk-cdr.csv`, fields: { duration: "billsec", where: "disposition=ANSWERED", loss: "1" } },
  { file: `${examples}/export-tableur.csv`, fields: { where: "Faisceau=Paris\nFaisceau=Lyon" } },
  { file: `${examples}/pbx/asterisk-Master.csv`, fields: { merge: "linkedid" } },
  { file: `${examples}/pbx/freeswitch-Master.csv`, fields: {} },
  { file: `${examples}/pbx/3cx-cdr.log`, fields: {} },
  { file: `${examples}/pbx/cucm-cdr.csv`, fields: { timezone: "America/Chicago" } },
  { file: `${examples}/pbx/ipoffice-smdr.csv`, fields: { format: "ipoffice" } },
  { file: `${examples}/pbx/ipoffice-smdr-sans-entete.csv`, fields: { format: "ipoffice", loss: "0,5" } },
  { file: `${examples}/pbx/3cx-rapport-appels.csv`, fields: {} },
  { file: `${examples}/pbx/grandstream-cdr.csv`, fields: { merge: "Session" } },
  { file: `${examples}/faisceaux.csv`, fields: { group: "dstchannel:*/{*}-*", loss: "1" } },
  {
    file: `${examples}/faisceau-sature.csv`,
    fields: { group: "dstchannel:*/{*}-*", blocked: true, lines: "orange=10\n12", codec: "g729", loss: "1" },
  },
  // Exports laid out as real ones: lone CRs and two-digit years; a
  // conference's rows under one linkedid, said; named fields, compressed.
  { file: `${realLayouts}/tableur-mac.csv`, fields: {} },
  { file: `${realLayouts}/voipoffice-cdr.csv`, fields: {} },
  { file: `${realLayouts}/passerelle-texte.log.gz`, fields: { timezone: "UTC" } },
  // A site's own template without header, read by column numbers.
  { file: `${realLayouts}/robot-appels-perso.csv`, fields: { start: "8", end: "11" } },
];

describe("the summary is the companion's", () => {
  for (const { file, fields } of cases) {
    test(`${path.basename(file)} ${optionsOf(fields).join(" ")}`, async () => {
      const page = await open(browser, server.url);
      const shown = await read(page, [file], fields);
      const expected = await companion([file], fields);
      assert.equal(shown.summary, expected.stdout);
      assert.deepEqual(shown.refusals, expected.refusals);
      // « Comment le fichier a été lu », as --explain tells it.
      assert.equal(shown.summary + shown.explanation, (await companion([file], fields, [], ["--explain"])).stdout);
      assert.ok(shown.chart && shown.chartName.startsWith("Trafic heure par heure du "), shown.chartName);
      assert.deepEqual(page.scriptErrors, []);
      await page.close();
    });
  }
});

describe("generated records", () => {
  const tickets = () => path.join(folder, "tickets.csv");
  const fields = { "date-order": "dmy", where: "groupe!=ventes", loss: "1" };
  const model = { name: "retry", value: "50" };

  for (const where of ["served", "disk"]) {
    test(`refused rows named, the hourly table downloaded as CSV and TSV (${where})`, async () => {
      const page = await open(browser, where === "served" ? server.url : fileUrl());
      const shown = await read(page, [tickets()], fields, model);
      const expected = await companion([tickets()], fields, ["--retry=50"]);
      assert.equal(shown.summary, expected.stdout);
      assert.match(shown.summary, /refusés : 3\n/);
      assert.deepEqual(shown.refusals, expected.refusals);
      assert.ok(shown.heatCells > 3 * 24, `${shown.heatCells} cases`);
      const tsv = (await companion([tickets()], fields, ["--retry=50"], ["--hourly"])).stdout;
      const [csv, downloadedTsv] = await downloads(page, [["records-csv", "lignomat-trafic-horaire.csv"],
                                                          ["records-tsv", "lignomat-trafic-horaire.tsv"]]);
      assert.equal(downloadedTsv, tsv);
      const lines = tsv.trimEnd().split("\n").map((line) => line.split("\t").join(";"));
      assert.equal(csv, "\uFEFF" + lines.join("\r\n") + "\r\n");
      assert.deepEqual(page.scriptErrors, []);
      await page.close();
    });
  }

  test("a .gz is read as its content, dropped on the section", async () => {
    const page = await open(browser, fileUrl());
    const bytes = await readFile(path.join(folder, "tickets.csv.gz"));
    await page.evaluate((content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(content), (c) => c.charCodeAt(0))], "tickets.csv.gz"));
      document.getElementById("records-file-hint").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes.toString("base64"));
    const shown = await readingDone(page);
    const expected = await companion([path.join(folder, "tickets.csv.gz")], {});
    assert.equal(shown.summary, expected.stdout);
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
  });
});

test("random bytes: a clear message, and the page still answers", async () => {
  const page = await open(browser, fileUrl());
  const file = path.join(folder, "hasard.csv");
  const shown = await read(page, [file]);
  const expected = await companion([file], {});
  assert.equal(shown.summary, null);
  assert.notEqual(expected.refusals.length, 0);
  assert.deepEqual(shown.problems, [...expected.stdout.split("\n").filter((line) => line !== ""), ...expected.refusals]);
  await page.click("#EdAppels");
  await page.keyboard.type("120");
  await page.click("#EdDuree");
  await page.keyboard.type("180");
  await page.click("#BtnCalcErl");
  assert.equal(await page.$eval("#EdErlang", (field) => field.value), "6,000");
  assert.deepEqual(page.scriptErrors, []);
  await page.close();
});

test("by keyboard alone: a file chosen, the busy hour carried into the lines calculator", async () => {
  const page = await open(browser, server.url);
  const focusOn = async (id) => {
    for (let i = 0; i < 80; ++i) {
      if (await page.evaluate(() => document.activeElement.id) === id) return;
      await page.keyboard.press("Tab");
    }
    assert.fail(`${id} n'est jamais atteint par Tab`);
  };
  await focusOn("records-file");
  // Space opens the chooser; seen once in a full run on a busy machine, a
  // first Space that opened nothing: pressed again, the focus kept.
  let chooser = null;
  for (let tries = 0; !chooser && tries < 3; ++tries) {
    assert.equal(await page.evaluate(() => document.activeElement.id), "records-file");
    [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }).catch(() => null),
                                   page.keyboard.press("Space")]);
  }
  assert.ok(chooser, "Espace n'ouvre pas le choix du fichier");
  await chooser.accept([`${examples}/pbx/freeswitch-Master.csv`]);
  const shown = await readingDone(page);
  const busy = shown.summary.match(/trafic de l'heure chargée : (\S+) erlang/)[1];
  await focusOn("records-copy");
  await page.keyboard.press("Enter");
  assert.equal(await page.$eval("#TxtErlang", (field) => field.value), busy);
  assert.equal(await page.evaluate(() => document.activeElement.id), "TxtErlang");
  await page.close();
});

test("a reading stopped leaves nothing measured", async () => {
  const big = path.join(folder, "gros.csv");
  const day = Array.from({ length: 20000 }, (_, i) => `2026-12-16 ${String(i % 24).padStart(2, "0")}:00:00,${i % 600}`);
  await writeFile(big, "start,duration\n" + Array(60).fill(day.join("\n")).join("\n") + "\n");
  const page = await open(browser, server.url);
  const input = await page.$("#records-file");
  await input.uploadFile(big);
  await page.waitForSelector("#records-stop:not([hidden])");
  await page.click("#records-stop");
  const status = await page.$eval("#records-status", (element) => element.textContent);
  assert.equal(status, "Lecture arrêtée : rien n'a été mesuré.");
  assert.equal(await page.$eval("#records-result", (element) => element.hidden), true);
  assert.equal(await page.$eval("#records-progress-line", (element) => element.hidden), true);
  assert.deepEqual(page.scriptErrors, []);
  await page.close();
});

test("no accessibility violations with a result shown (axe-core)", async () => {
  const page = await open(browser, server.url, { bypassCsp: true });
  await read(page, [path.join(folder, "tickets.csv")], { loss: "1" });
  await page.addScriptTag({ path: createRequire(import.meta.url).resolve("axe-core/axe.min.js") });
  const { violations, passes } = await page.evaluate(() => window.axe.run(document.getElementById("records")));
  assert.ok(passes.length > 0, "axe-core n'a rien vérifié");
  assert.deepEqual(violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target).join(", ")})`), []);
  await page.close();
});

test("served, the page can be installed and keeps working offline, its records reader too", async () => {
  const page = await open(browser, server.url);
  const manifest = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
  });
  assert.equal(manifest.name, "Lignomat — tables et tickets");
  assert.ok(manifest.icons.some((icon) => icon.sizes === "256x256"));
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await page.waitForSelector("html[data-ready]", { timeout: 10000 });
    const file = `${examples}/pbx/freeswitch-Master.csv`;
    const shown = await read(page, [file]);
    assert.equal(shown.summary, (await companion([file], {})).stdout);
    assert.deepEqual(page.scriptErrors, []);
  } finally {
    await page.setOfflineMode(false);
    await page.close();
  }
});
