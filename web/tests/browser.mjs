// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: Debian's Chromium, headless, in a given
// language; the page served on 127.0.0.1 by a server the test starts and
// stops, or opened from disk; the page's own script once it is ready.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const site = process.env.LIGNOMAT_SITE;
if (!site) throw new Error("LIGNOMAT_SITE : le dossier de la page construite (scripts/web.sh le donne)");

const types = { ".html": "text/html; charset=utf-8", ".css": "text/css", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png" };

// Serves the site's files on 127.0.0.1 and nothing else.
export async function serve() {
  const server = createServer(async (request, response) => {
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    try {
      const body = await readFile(path.join(site, name));
      response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

export const fileUrl = () => `file://${path.resolve(site, "lignomat.html")}`;

// The browser's language decides the page's decimal separator; its time
// zone, the one records show instants in by default.
export function launch(language, { timeZone = "Europe/Paris" } = {}) {
  return puppeteer.launch({
    executablePath: process.env.LIGNOMAT_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", `--accept-lang=${language}`],
    env: { ...process.env, TZ: timeZone },
  });
}

// Opens the page and waits until it takes input. The page keeps its script
// errors (page.scriptErrors) and every address it asked for (page.requests).
export async function open(browser, url, { bypassCsp = false, width = 800 } = {}) {
  const page = await browser.newPage();
  page.scriptErrors = [];
  page.requests = [];
  page.on("pageerror", (error) => page.scriptErrors.push(error.message));
  page.on("console", (message) => message.type() === "error" && page.scriptErrors.push(message.text()));
  page.on("request", (request) => page.requests.push(request.url()));
  if (bypassCsp) await page.setBypassCSP(true);
  await page.setViewport({ width, height: 800 });
  await page.goto(url);
  await page.waitForSelector("html[data-ready]", { timeout: 10000 });
  return page;
}

export const valueOf = (page, id) => page.$eval(`#${id}`, (field) => field.value);
