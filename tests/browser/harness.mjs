// What the editor page's browser tests share: finding Chromium, skipping
// where it or the packages are missing, opening a page written by the built
// tool under guard, and the tool itself.

import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const HERE = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(HERE, "..", "..");
export const SKIPPED = 77; // CTest's SKIP_RETURN_CODE

// Ends the test as skipped, or as failed where the browser tests must run.
export function skip(reason) {
  if (process.env.VANTREL_REQUIRE_BROWSER) {
    console.error("browser test: cannot run: " + reason);
    process.exit(1);
  }
  console.log("browser test: skipped: " + reason);
  process.exit(SKIPPED);
}

// The browser, found as tests/render_check.py finds it.
export function findChromium() {
  if (process.env.VANTREL_CHROMIUM) return process.env.VANTREL_CHROMIUM;
  for (const name of ["chromium-headless-shell", "chromium", "chromium-browser"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      if (!dir) continue;
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        if (fs.statSync(candidate).isFile()) return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

export async function launch() {
  const major = Number(process.versions.node.split(".")[0]);
  if (major < 20) skip("node " + process.versions.node + " is older than 20");
  let playwright;
  try {
    playwright = await import("playwright-core");
  } catch {
    skip("the packages of tests/browser are not installed (npm ci there, or make test)");
  }
  const executablePath = findChromium();
  if (!executablePath) skip("no headless Chromium found (chromium-headless-shell)");
  const args = [];
  // Chromium's sandbox refuses to run as root.
  if (typeof process.geteuid === "function" && process.geteuid() === 0) args.push("--no-sandbox");
  return playwright.chromium.launch({ executablePath, args });
}

// A scratch folder, removed when the test ends.
export function scratch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vantrel-browser-"));
  process.on("exit", () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Runs the tool; returns {status, stdout, stderr} (bytes as latin1 text).
export function vantrel(tool, args, options = {}) {
  const run = spawnSync(tool, args, { encoding: "latin1", cwd: options.cwd });
  if (run.error) throw run.error;
  if (options.check !== false && run.status !== 0) {
    throw new Error("vantrel " + args.join(" ") + " exited " + run.status + ": " + run.stderr);
  }
  return run;
}

// Writes the editor page of `aiw` (after a values file, when given) with the tool.
export function writePage(tool, aiw, values, page = aiw.replace(/\.aiw$/i, "") + ".page.html") {
  vantrel(tool, ["--edit", ...(values ? [values] : []), aiw, page]);
  return page;
}

// Opens `file` in a fresh page that fails the test on any request other
// than the page's own file, on console errors, uncaught exceptions and
// dialogs.
export async function openPage(browser, file, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1280, height: 1000 },
    acceptDownloads: true,
  });
  const url = pathToFileURL(file).href;
  const faults = [];
  await context.route("**/*", (route) => {
    const asked = route.request().url();
    if (asked === url || asked.startsWith("blob:")) return route.continue();
    faults.push("request for " + asked);
    return route.abort();
  });
  const page = await context.newPage();
  page.on("request", (request) => {
    const asked = request.url();
    if (asked !== url && !asked.startsWith("blob:")) faults.push("request for " + asked);
  });
  page.on("console", (message) => {
    if (message.type() === "error") faults.push("console error: " + message.text());
  });
  page.on("pageerror", (error) => faults.push("uncaught: " + error.message));
  page.on("dialog", (dialog) => {
    faults.push("dialog: " + dialog.type() + " " + dialog.message());
    dialog.dismiss().catch(() => {});
  });
  // Ready, or the exception that stopped the page on its way.
  const stopped = new Promise((resolve, reject) => page.once("pageerror", reject));
  await page.goto(url);
  await Promise.race([stopped, page.waitForFunction(() => performance.getEntriesByName("vantrel-ready").length === 1)]);
  page.vantrelFaults = faults;
  return page;
}

// The faults openPage saw: none, or the test fails.
export function checkFaults(page) {
  if (page.vantrelFaults.length) throw new Error("the page misbehaved:\n  " + page.vantrelFaults.join("\n  "));
}

// Controls by role and exact accessible name.
export function field(page, name) { return page.getByRole("spinbutton", { name, exact: true }); }
export function button(page, name) { return page.getByRole("button", { name, exact: true }); }
export async function statusText(page) { return page.getByRole("status").textContent(); }
export async function alertText(page) { return page.getByRole("alert").textContent(); }

// The lines of the Changes list: {line: "old -> new"}.
export async function changes(page) {
  const items = await page.getByRole("list", { name: "Changes", exact: true }).getByRole("listitem").allTextContents();
  const out = {};
  for (const item of items) {
    const m = /^line (\d+): (.*)$/.exec(item);
    if (!m) throw new Error("not a change: " + JSON.stringify(item));
    out[m[1]] = m[2];
  }
  return out;
}

// Clicks Save values file; returns the bytes downloaded and the name offered.
export async function save(page, how = () => button(page, "Save values file").click()) {
  const [download] = await Promise.all([page.waitForEvent("download"), how()]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(file) };
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

export function same(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Error(what + ":\n  got      " + a + "\n  expected " + e);
}

// Runs `python3 bench/generate_aiw.py`: a track shaped like a real one.
export function generateTrack(waypoints, out) {
  execFileSync("python3", [path.join(ROOT, "bench", "generate_aiw.py"), "--waypoints", String(waypoints), out]);
  return out;
}

// Runs the cases named on the command line (all without), each from a
// fresh page; prints one line per case and a closing count.
export async function runCases(cases) {
  const wanted = [];
  for (let k = 2; k < process.argv.length; k++) {
    if (process.argv[k].startsWith("--")) k++; // an option and its value
    else wanted.push(process.argv[k]);
  }
  const names = wanted.length ? wanted : Object.keys(cases);
  const browser = await launch();
  let passed = 0, failed = 0;
  try {
    for (const name of names) {
      if (!cases[name]) throw new Error("no case " + name);
      try {
        await cases[name](browser);
        console.log("ok " + name);
        passed++;
      } catch (error) {
        console.log("FAILED " + name + ": " + (error && error.stack || error));
        failed++;
      }
    }
  } finally {
    await browser.close();
  }
  console.log(passed + " passed, " + failed + " failed");
  process.exit(failed ? 1 : 0);
}

export function option(name, fallback) {
  const at = process.argv.indexOf("--" + name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
