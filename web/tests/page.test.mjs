// SPDX-License-Identifier: GPL-3.0-or-later
// The page as people use it, in Debian's Chromium: real keys and clicks,
// served on 127.0.0.1 and opened from disk, in French and in English.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtemp, readdir, readFile, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileUrl, launch, open, serve, valueOf } from "./browser.mjs";

let server;
before(async () => (server = await serve()));
after(() => server.close());

// Runs `body` on the page in a browser of the given language, then closes it.
async function withPage(language, body, { url = server.url, ...options } = {}) {
  const browser = await launch(language);
  try {
    return await body(await open(browser, url, options), browser);
  } finally {
    await browser.close();
  }
}

async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.type(text);
}

async function messageShown(page) {
  await page.waitForSelector("#message[open]");
  return page.evaluate(() => ({
    title: document.getElementById("message-title").textContent,
    text: document.getElementById("message-text").textContent,
    focused: document.activeElement.id,
  }));
}

const roads = [
  { language: "fr-FR", where: "served", traffic: "6,000", width: 800 },
  { language: "en-US", where: "served", traffic: "6.000", width: 320 },
  { language: "fr-FR", where: "disk", traffic: "6,000", width: 320 },
  { language: "en-US", where: "disk", traffic: "6.000", width: 800 },
];

describe("the typical road", () => {
  for (const road of roads) {
    test(`${road.language}, ${road.where === "disk" ? "from disk" : "served"}, ${road.width} px wide`, async () => {
      const url = road.where === "disk" ? fileUrl() : server.url;
      await withPage(road.language, async (opened) => {
        await typeInto(opened, "EdAppels", "120");
        await typeInto(opened, "EdDuree", "180");
        await opened.click("#BtnCalcErl");
        assert.equal(await valueOf(opened, "EdErlang"), road.traffic);
        assert.equal(await valueOf(opened, "TxtErlang"), road.traffic);

        await opened.click("#Btn2");
        assert.equal(await opened.$eval("#Pan2", (panel) => panel.hidden), true);
        await typeInto(opened, "TxtBlocking", "1");
        await opened.click("#Button1");
        assert.equal(await valueOf(opened, "TxtLines"), "13");

        // The curve of that traffic: the loss, the target and the answer.
        const curve = await opened.evaluate(() => ({
          shown: !document.getElementById("curve").hidden,
          parts: [...document.querySelectorAll("#curve-plot [data-role]")].map((e) => e.dataset.role),
          caption: document.getElementById("curve-caption").textContent,
        }));
        assert.deepEqual(curve.parts, ["target", "loss", "answer"]);
        assert.ok(curve.shown);
        assert.match(curve.caption, new RegExp(`${road.traffic} erlang ; objectif 1 % ; 13 lignes : 0.52 %`));
        // Or the share of the calls that wait longer than 20 s (Erlang C).
        await opened.click('input[name="curve-model"][value="wait"]');
        const waiting = await opened.$eval("#curve-caption", (caption) => caption.textContent);
        const decimal = road.traffic.charAt(1);
        assert.equal(waiting, `Part des appels qui attendent plus de 20 s (appels de 180 s) selon le nombre de ` +
          `lignes pour ${road.traffic} erlang ; 13 lignes : 0${decimal}443 %`);

        // Nothing beyond the page itself (from disk, its records reader
        // starts from a blob of its own), and nothing wider than the screen.
        const origin = road.where === "disk" ? "file://" : server.url;
        assert.deepEqual(opened.requests.filter((r) => !r.startsWith(origin) && !r.startsWith("blob:null/")), []);
        assert.ok(await opened.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
        assert.deepEqual(opened.scriptErrors, []);
      }, { url, width: road.width });
    });
  }

  test("by keyboard alone", async () => {
    await withPage("fr-FR", async (page) => {
      // Each step: Tab (Shift+Tab backwards) up to a control, then a key or a text.
      const steps = [
        ["EdAppels", "type", "120"],
        ["EdDuree", "type", "180"],
        ["BtnCalcErl", "press", "Enter"],
        ["Btn2", "press", "Space", "backwards"],
        ["TxtBlocking", "type", "1"],
        ["Button1", "press", "Enter"],
      ];
      const focused = () => page.evaluate(() => document.activeElement.id);
      for (const [id, action, keys, backwards] of steps) {
        if (backwards) await page.keyboard.down("Shift");
        for (let i = 0; i < 20 && (await focused()) !== id; ++i) await page.keyboard.press("Tab");
        if (backwards) await page.keyboard.up("Shift");
        assert.equal(await focused(), id);
        await page.keyboard[action](keys);
      }
      assert.equal(await valueOf(page, "EdErlang"), "6,000");
      assert.equal(await valueOf(page, "TxtLines"), "13");
    });
  });
});

describe("the keystroke filter", () => {
  const cases = [
    // field, keys typed, text left; French separator
    { field: "EdAppels", keys: "12x", left: "12" },
    { field: "TxtErlang", keys: "3.5", left: "3,5" },
    { field: "TxtBlocking", keys: "-1e2", left: "12" },
    { field: "TxtLines", keys: "1,5", left: "15" },
  ];
  test("removes what the window removes, key by key", async () => {
    await withPage("fr-FR", async (page) => {
      await page.click("#Btn2");
      for (const { field, keys, left } of cases) {
        if (field === "EdAppels") await page.click("#btn1");
        if (field !== "EdAppels") await page.click("#Btn2");
        await typeInto(page, field, keys);
        assert.equal(await valueOf(page, field), left, `${keys} dans ${field}`);
      }
    });
  });

  test("puts the caret back where it was", async () => {
    await withPage("en-US", async (page) => {
      await typeInto(page, "EdAppels", "12");
      await page.keyboard.press("Home");
      await page.keyboard.type("x");
      // "x" typed at 0 and removed: the caret stays at 1, after where it went.
      await page.keyboard.type("3");
      assert.equal(await valueOf(page, "EdAppels"), "132");
    });
  });
});

describe("refusals", () => {
  for (const key of ["Enter", "Space", "Escape"]) {
    test(`the message closes on ${key} and no field changes`, async () => {
      await withPage("fr-FR", async (page) => {
        await page.click("#Btn2");
        await typeInto(page, "TxtErlang", "200");
        await typeInto(page, "TxtBlocking", "1");
        await page.click("#Button1");
        assert.deepEqual(await messageShown(page), {
          title: "Informations",
          text: "Le trafic en erlang doit être entre 0.01 et 180.",
          focused: "message-ok",
        });
        await page.keyboard.press(key);
        await page.waitForSelector("#message:not([open])");
        assert.equal(await valueOf(page, "TxtLines"), "");
        assert.equal(await page.evaluate(() => document.activeElement.id), "Button1");
      });
    });
  }

  // Texts pasted rather than typed (the filter runs on key releases):
  // 10^4930 calls of 999 s overflow the extended range.
  const trafficCases = [
    { calls: "", duration: "", title: "Informations", text: "Saisie de valeur incorrecte !" },
    { calls: "1" + "0".repeat(4930), duration: "999", title: "Lignomat", text: "Débordement en virgule flottante." },
  ];
  for (const { calls, duration, title, text } of trafficCases) {
    test(`traffic panel: ${text}`, async () => {
      await withPage("fr-FR", async (page) => {
        await page.$eval("#EdAppels", (field, value) => (field.value = value), calls);
        await page.$eval("#EdDuree", (field, value) => (field.value = value), duration);
        await page.click("#BtnCalcErl");
        assert.deepEqual(await messageShown(page), { title, text, focused: "message-ok" });
        await page.keyboard.press("Enter");
        assert.equal(await valueOf(page, "EdErlang"), "");
      });
    });
  }
});

describe("the tables", () => {
  async function fillTable(page, { kind, rows, losses, model, modelValue, holding }) {
    await page.click(`input[name="table-kind"][value="${kind}"]`);
    await typeInto(page, "table-rows", rows);
    await typeInto(page, "table-losses", losses);
    await page.click(`input[name="table-model"][value="${model || ""}"]`);
    if (model) await typeInto(page, `table-${model}`, modelValue);
    if (holding) await typeInto(page, "table-holding", holding);
    await page.click("#table-compute");
  }
  const shownTable = (page) =>
    page.$$eval("#table-output tr", (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));

  test("shown, and downloaded as CSV with the separator in force", async () => {
    const downloads = await mkdtemp(path.join(os.tmpdir(), "lignomat-csv-"));
    try {
      await withPage("fr-FR", async (page, browser) => {
        await fillTable(page, { kind: "erlang", rows: "5:6:1", losses: "1 2" });
        assert.deepEqual(await shownTable(page), [
          ["erlang", "lignes à 1 %", "lignes à 2 %"],
          ["5", "11", "10"],
          ["6", "13", "12"],
        ]);
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        await fillTable(page, { kind: "lines", rows: "17 18", losses: "2", model: "retry", modelValue: "50" });
        const cdp = await browser.target().createCDPSession();
        await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
        await page.click("#table-download");
        let files = [];
        for (let i = 0; i < 100 && !files.some((f) => f.endsWith(".csv")); ++i) {
          await new Promise((resolve) => setTimeout(resolve, 50));
          files = await readdir(downloads);
        }
        const csv = await readFile(path.join(downloads, "lignomat-table.csv"), "utf8");
        const rows = await shownTable(page);
        assert.equal(rows[0][1], "erlang à 2 % (rappels 50 %)");
        assert.match(rows[1][1], /^\d+,\d{3}$/);
        assert.equal(csv, "\uFEFF" + rows.map((row) => row.join(";")).join("\r\n") + "\r\n");
      });
    } finally {
      await rm(downloads, { recursive: true, force: true });
    }
  });

  test("callers who wait: the wait and the holding time found by their labels", async () => {
    await withPage("fr-FR", async (page) => {
      await page.click('input[name="table-model"][value="wait"]');
      const label = async (id) => page.$eval(`label[for="${id}"]`, (found) => found.textContent);
      assert.match(await label("table-wait"), /\(de 0 à 86400\)/);
      assert.match(await label("table-holding"), /\(de 1 à 86400 ;/);
      await fillTable(page, { kind: "erlang", rows: "10", losses: "20", model: "wait", modelValue: "20", holding: "180" });
      assert.deepEqual(await shownTable(page), [["erlang", "lignes à 20 % (attente > 20 s)"], ["10", "14"]]);
      // Callers who hang up: the same holding time, a patience of 2 minutes.
      await page.click('input[name="table-model"][value="patience"]');
      assert.ok(await page.$eval("#table-wait-entry", (entry) => entry.hidden));
      await typeInto(page, "table-patience", "120");
      await page.$eval("#table-losses", (field) => (field.value = ""));
      await typeInto(page, "table-losses", "5");
      await page.click("#table-compute");
      assert.deepEqual(await shownTable(page), [["erlang", "lignes à 5 % (abandons, patience 120 s)"], ["10", "13"]]);
    });
  });

  test("a table too large for the page is left to lignomat-cli", async () => {
    await withPage("en-US", async (page) => {
      await fillTable(page, { kind: "erlang", rows: "1:600:0.01", losses: "1", model: "" });
      assert.deepEqual(await page.$$eval("#table-problems li", (items) => items.map((item) => item.textContent)), [
        "table de 59901 cases : la page en calcule 50000 au plus (lignomat-cli va jusqu'à 10 000 000)",
      ]);
    });
  });

  test("bad entries are named, each with its reason", async () => {
    await withPage("fr-FR", async (page) => {
      await fillTable(page, { kind: "erlang", rows: "abc 20000", losses: "1.5", model: "sources", modelValue: "10" });
      const problems = await page.$$eval("#table-problems li", (items) => items.map((item) => item.textContent));
      assert.equal(problems.length, 3, problems.join(" | "));
      assert.match(problems[0], /« abc »/);
      assert.match(problems[1], /« 20000 »/);
      // The separator is the browser language's: no option of the command line to change it.
      assert.equal(problems[2], "« 1.5 » : le séparateur décimal en vigueur est « , » (celui de la langue du navigateur)");
      assert.ok(await page.$eval("#table-result", (result) => result.hidden));
    });
  });
});

describe("the bandwidth", () => {
  test("found by its labels, the companion's table for the same choices", async () => {
    await withPage("fr-FR", async (page) => {
      const byLabel = async (text) => {
        const id = await page.$$eval("#bandwidth label", (labels, wanted) => labels.find((l) => l.textContent.startsWith(wanted)).htmlFor, text);
        return `#${id}`;
      };
      await page.$eval(await byLabel("Appels simultanés"), (field) => (field.value = ""));
      await typeInto(page, (await byLabel("Appels simultanés")).slice(1), "30");
      await page.select(await byLabel("Codec"), "g729");
      await page.select(await byLabel("Liaison"), "ppp");
      await page.click("#bandwidth-crtp");
      await page.click("#bandwidth-compute");
      const shown = await page.$$eval("#bandwidth-output tr", (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
      const native = execFileSync(process.env.LIGNOMAT_NATIVE_CLI,
        ["--separator=,", "bandwidth", "--link=ppp", "--codec=g729", "--crtp", "30"], { encoding: "utf8" });
      assert.deepEqual(shown, native.trimEnd().split("\n").map((line) => line.split("\t")));
      assert.equal(shown[1][6], "11,6");  // 29 bytes × 8 × 50
    });
  });

  test("a bad entry is named, cRTP refused on Ethernet", async () => {
    await withPage("en-US", async (page) => {
      await typeInto(page, "bandwidth-ptime", "5");
      await page.click("#bandwidth-compute");
      const problems = () => page.$$eval("#bandwidth-problems li", (items) => items.map((item) => item.textContent));
      assert.match((await problems())[0], /« 5 » : durée de paquet hors limites/);
      await page.$eval("#bandwidth-ptime", (field) => (field.value = ""));
      await page.click("#bandwidth-crtp");
      await page.click("#bandwidth-compute");
      assert.match((await problems())[0], /^--crtp ne s'emploie que sur une liaison série/);
      assert.ok(await page.$eval("#bandwidth-result", (result) => result.hidden));
    });
  });
});

describe("the other plans", () => {
  const native = (...args) => execFileSync(process.env.LIGNOMAT_NATIVE_CLI, ["--separator=,", ...args], { encoding: "utf8" });
  const shown = (page, id) => page.$eval(`#${id}`, (result) => (result.hidden ? null : result.textContent));

  test("overflow routes: the companion's report for the groups typed", async () => {
    await withPage("fr-FR", async (page) => {
      await typeInto(page, "overflow-groups", "10 12");
      await page.keyboard.press("Enter");
      await page.keyboard.type("8,5 10");
      await typeInto(page, "overflow-loss", "1");
      await page.click("#overflow-compute");
      assert.equal(await shown(page, "overflow-result"), native("overflow", "--loss=1", "10", "12", "8,5", "10"));
      await page.$eval("#overflow-groups", (field) => (field.value = "10"));
      await page.click("#overflow-compute");
      assert.equal(await shown(page, "overflow-result"), null);
      assert.match(await page.$eval("#overflow-problems", (list) => list.textContent), /^overflow attend un trafic/);
    });
  });

  test("the day's traffic: minutes, or calls and their duration", async () => {
    await withPage("fr-FR", async (page) => {
      await typeInto(page, "daily-calls", "1200");
      await typeInto(page, "daily-duration", "180");
      await typeInto(page, "daily-share", "15");
      await typeInto(page, "daily-loss", "1");
      await page.click("#daily-compute");
      assert.equal(await shown(page, "daily-result"), native("daily", "--busy-hour-share=15", "--loss=1", "1200", "180"));
      await typeInto(page, "daily-minutes", "4000");
      await page.click("#daily-compute");
      assert.match(await shown(page, "daily-result"), /^minutes d'appels du jour : 4000,000\n/);
    });
  });
});

// At a desktop's width the help boxes keep the window's own lines, none
// wrapped again by the browser; on a phone they wrap, with no line wider
// than the screen (the typical road checks that).
test("the help keeps the window's lines where there is room", async () => {
  await withPage("fr-FR", async (page) => {
    const lines = (id) => page.$eval(`#${id}`, (memo) => {
      const range = document.createRange();
      range.selectNodeContents(memo);
      const tops = new Set([...range.getClientRects()].map((rect) => Math.round(rect.top)));
      return { shown: tops.size, written: memo.textContent.replace(/\n$/, "").split("\n").length };
    });
    for (const id of ["Memo2", "Memo3"]) {
      const { shown, written } = await lines(id);
      assert.equal(shown, written, id);
    }
    await page.click("#Btn2");
    const { shown, written } = await lines("Memo1");
    assert.equal(shown, written, "Memo1");
  }, { width: 1280 });
});

test("no accessibility violations (axe-core)", async () => {
  await withPage("fr-FR", async (page) => {
    await page.addScriptTag({ path: createRequire(import.meta.url).resolve("axe-core/axe.min.js") });
    const check = async (state) => {
      const { violations, passes } = await page.evaluate(() => window.axe.run(document));
      assert.ok(passes.length > 0, "axe-core n'a rien vérifié");
      assert.deepEqual(
        violations.map((v) => `${state} : ${v.id} (${v.nodes.map((n) => n.target).join(", ")})`),
        [],
      );
    };
    await check("au départ");
    await typeInto(page, "EdAppels", "120");
    await typeInto(page, "EdDuree", "180");
    await page.click("#BtnCalcErl");
    await page.click("#Btn2");
    await typeInto(page, "TxtBlocking", "1");
    await page.click("#Button1");
    await typeInto(page, "table-rows", "1:3:1");
    await typeInto(page, "table-losses", "1 2");
    await page.click("#table-compute");
    await check("après une réponse, la courbe et une table");
    await page.click("#Btn2");
    await page.$eval("#TxtErlang", (field) => (field.value = ""));
    await page.click("#Button1");
    await page.waitForSelector("#message[open]");
    await check("message ouvert");
  }, { bypassCsp: true });
});
