// The editor page written by `vantrel --edit`, driven in headless Chromium
// by role and accessible name, as a keyboard or mouse user would.
//
//   node edit_page_test.mjs --vantrel PATH [--keep SCREENSHOT.png] [CASE...]
//
// Every page is opened from file:// under guard: a request for anything but
// the page's own file, a console error, an uncaught exception or a dialog
// fails the case.

import fs from "node:fs";
import path from "node:path";
import {
  ROOT, alertText, button, changes, check, checkFaults, field, generateTrack, openPage, option, runCases, same, save,
  statusText, scratch, vantrel, writePage,
} from "./harness.mjs";
import { pitLane, ring, writeTrack } from "./tracks.mjs";
import { decodePng } from "./png.mjs";

const TOOL = option("vantrel", null) && path.resolve(option("vantrel", null));
if (!TOOL) {
  console.error("usage: node edit_page_test.mjs --vantrel PATH [--keep PNG] [CASE...]");
  process.exit(2);
}
const DIR = scratch();

// Twelve waypoints round a ring, a pit lane inside it.
const RING12 = ["0.1000", "0.2000", "0.3000", "0.4000", "0.5000", "0.6000", "0.7000", "0.8000",
  "0.9000", "0.7500", "0.2500", "0.0500"];

function ringTrack(name, values, extra = {}) {
  const file = path.join(DIR, name);
  writeTrack(file, { racing: ring(values), others: pitLane(4), ...extra });
  return file;
}

async function ringPage(browser, values = RING12, name = "ring.aiw") {
  return openPage(browser, writePage(TOOL, ringTrack(name, values)));
}

async function select(page, from, to) {
  await field(page, "From line").fill(String(from));
  await field(page, "To line").fill(String(to));
  await button(page, "Select").click();
}

// Runs one operation through its fields and button.
async function operate(page, op) {
  for (const [name, text] of Object.entries(op.fields)) await field(page, name).fill(text);
  await button(page, op.button).click();
}

function crlf(lines) { return Buffer.from(lines.map((l) => l + "\r\n").join(""), "latin1"); }

const cases = {};

// Item: Tab reaches every control in order, each with its role and name.
cases.TabOrderRolesAndNames = async (browser) => {
  const page = await ringPage(browser);
  for (const [role, name] of [["img", "Groove map"], ["img", "Values profile"], ["list", "Changes"]]) {
    same(await page.getByRole(role, { name, exact: true }).count(), 1, role + " " + name);
  }
  same(await page.getByRole("status").count(), 1, "status elements");
  same(await page.getByRole("alert").count(), 1, "alert elements");
  same(await statusText(page), "Ready: 12 racing-line waypoints", "status once drawn");
  // Two steps and one undone: Undo and Redo both enabled.
  await select(page, 1, 2);
  await operate(page, { fields: { Value: "0.5" }, button: "Set" });
  await operate(page, { fields: { Value: "0.6" }, button: "Set" });
  await button(page, "Undo").click();
  // Shift+Tab from From line leaves the controls: it is the first.
  await field(page, "From line").focus();
  await page.keyboard.press("Shift+Tab");
  check(await page.evaluate(() => !document.activeElement.closest("main, .lower")), "nothing before From line");
  await field(page, "From line").focus();
  const order = [["spinbutton", "To line"], ["button", "Select"],
    ["spinbutton", "Value"], ["button", "Set"], ["spinbutton", "Scale by"], ["button", "Scale"],
    ["spinbutton", "Offset by"], ["button", "Offset"], ["spinbutton", "Smoothing width"],
    ["button", "Smooth"], ["spinbutton", "Ramp from"], ["spinbutton", "Ramp to"], ["button", "Ramp"],
    ["button", "Undo"], ["button", "Redo"], ["button", "Zoom in"], ["button", "Zoom out"],
    ["button", "Fit"], ["button", "Save values file"]];
  for (const [role, name] of order) {
    await page.keyboard.press("Tab");
    const focused = await page.getByRole(role, { name, exact: true }).evaluate((e) => e === document.activeElement);
    check(focused, "Tab should reach " + role + " '" + name + "' next");
  }
  checkFaults(page);
};

// Keyboard only: Tab to the fields, select lines 5 to 9, scale by 0.5, save.
cases.KeyboardSelectScaleSave = async (browser) => {
  const page = await ringPage(browser, RING12, "Harbour.aiw");
  const k = page.keyboard;
  await k.press("Tab");       // From line
  await k.type("5");
  await k.press("Tab");       // To line
  await k.type("9");
  await k.press("Enter");     // Enter in a line field selects
  same(await statusText(page), "Selected lines 5-9 (5 waypoints)", "status after Enter");
  for (let i = 0; i < 4; i++) await k.press("Tab"); // Select, Value, Set, then Scale by
  await k.type("0.5");
  await k.press("Enter");     // Enter in an operation's field runs it
  for (let i = 0; i < 13; i++) await k.press("Tab"); // Scale ... Fit, then Save values file (Redo disabled)
  const saved = await save(page, () => k.press("Enter"));
  same(saved.name, "Harbour.galpha.txt", "offered name");
  const expected = RING12.slice();
  Object.assign(expected, { 4: "0.2500", 5: "0.3000", 6: "0.3500", 7: "0.4000", 8: "0.4500" });
  same(saved.bytes.toString("latin1"), crlf(expected).toString("latin1"), "saved bytes");
  checkFaults(page);
};

// Each operation once, with the values it must give.
const OPERATIONS = [
  { what: "set", from: 3, to: 5, fields: { Value: "0.25" }, button: "Set",
    changes: { 3: "0.3000 -> 0.2500", 4: "0.4000 -> 0.2500", 5: "0.5000 -> 0.2500" }, clamped: "none" },
  { what: "scale", from: 2, to: 4, fields: { "Scale by": "0.5" }, button: "Scale",
    changes: { 2: "0.2000 -> 0.1000", 3: "0.3000 -> 0.1500", 4: "0.4000 -> 0.2000" }, clamped: "none" },
  { what: "scale, clamped", from: 6, to: 8, fields: { "Scale by": "1.5" }, button: "Scale",
    changes: { 6: "0.6000 -> 0.9000", 7: "0.7000 -> 1.0000", 8: "0.8000 -> 1.0000" }, clamped: "2" },
  { what: "offset, clamped", from: 1, to: 2, fields: { "Offset by": "-0.15" }, button: "Offset",
    changes: { 1: "0.1000 -> 0.0000", 2: "0.2000 -> 0.0500" }, clamped: "1" },
  // Across the start, near it: line 12's window is 11, 12, 1; line 1's is 12, 1, 2.
  { what: "smooth across the start", from: 12, to: 2, fields: { "Smoothing width": "1" }, button: "Smooth",
    changes: { 1: "0.1000 -> 0.1167", 12: "0.0500 -> 0.1333" }, clamped: "none" },
  // 2N+1 = 11 of 12: every line but 11 (the one opposite).
  { what: "smooth, window short of the loop", from: 5, to: 5, fields: { "Smoothing width": "5" }, button: "Smooth",
    changes: { 5: "0.5000 -> 0.4818" }, clamped: "none" },
  // 2N+1 = 13 > 12: every waypoint once.
  { what: "smooth, window over the loop", from: 5, to: 5, fields: { "Smoothing width": "6" }, button: "Smooth",
    changes: { 5: "0.5000 -> 0.4625" }, clamped: "none" },
  { what: "ramp", from: 4, to: 7, fields: { "Ramp from": "0.2", "Ramp to": "0.8" }, button: "Ramp",
    changes: { 4: "0.4000 -> 0.2000", 5: "0.5000 -> 0.4000", 7: "0.7000 -> 0.8000" }, clamped: "none" },
  { what: "ramp across the start", from: 11, to: 2, fields: { "Ramp from": "0", "Ramp to": "1" }, button: "Ramp",
    changes: { 1: "0.1000 -> 0.6667", 2: "0.2000 -> 1.0000", 11: "0.2500 -> 0.0000", 12: "0.0500 -> 0.3333" },
    clamped: "none" },
  { what: "ramp of one waypoint", from: 3, to: 3, fields: { "Ramp from": "0.9", "Ramp to": "0.1" }, button: "Ramp",
    changes: { 3: "0.3000 -> 0.9000" }, clamped: "none" },
  { what: "entries with blanks and bare points", from: 9, to: 9, fields: { Value: " .5 " }, button: "Set",
    changes: { 9: "0.9000 -> 0.5000" }, clamped: "none" },
];

cases.EachOperation = async (browser) => {
  const file = writePage(TOOL, ringTrack("ring.aiw", RING12));
  for (const op of OPERATIONS) {
    const page = await openPage(browser, file);
    await select(page, op.from, op.to);
    await operate(page, op);
    same(await changes(page), op.changes, op.what + ": changes");
    const status = await statusText(page);
    check(status.includes(", " + op.clamped + " clamped to 0 … 1"), op.what + ": status " + JSON.stringify(status));
    same(await alertText(page), "", op.what + ": alert");
    checkFaults(page);
    await page.context().close();
  }
};

// Waypoints without a value: Set, Ramp and Smooth give one, Scale and
// Offset leave them; saving is refused while one remains.
const NO_VALUE = ["0.1000", "0.2000", "-0.2", "0.4000", null, "0.6000", "abc", "0.8000", "1e39", "1.5",
  "0.2500", "0.0500"];

cases.NoValueWaypoints = async (browser) => {
  const file = path.join(DIR, "gaps.aiw");
  writeTrack(file, { racing: ring(NO_VALUE), others: pitLane(2) });
  const page = await openPage(browser, writePage(TOOL, file));
  const list = await page.locator("#no-value-lines").textContent();
  same(list, "line 3 ('-0.2'), line 5 (no wp_galpha line), line 7 ('abc'), line 9 ('1e39')", "lines without a value");
  // Saving refused, naming the first.
  await button(page, "Save values file").click();
  check((await alertText(page)).startsWith("cannot save: line 3 has no value"), "save refusal: " + await alertText(page));
  await select(page, 2, 4);
  await operate(page, { fields: { "Scale by": "2" }, button: "Scale" });
  same(await changes(page), { 2: "0.2000 -> 0.4000", 4: "0.4000 -> 0.8000" }, "scale leaves line 3");
  check((await statusText(page)).includes("1 without a value left so"), "status names the one left");
  await operate(page, { fields: { "Offset by": "0" }, button: "Offset" });
  same(await changes(page), { 2: "0.2000 -> 0.4000", 4: "0.4000 -> 0.8000" }, "offset leaves line 3");
  // Smooth gives line 5 the mean of lines 4 and 6: it has none itself.
  await select(page, 5, 5);
  await operate(page, { fields: { "Smoothing width": "1" }, button: "Smooth" });
  same((await changes(page))[5], "no value -> 0.7000", "smooth gives line 5 a value");
  await select(page, 3, 3);
  await operate(page, { fields: { Value: "0.35" }, button: "Set" });
  await select(page, 6, 9);
  await operate(page, { fields: { "Ramp from": "0.6", "Ramp to": "0.9" }, button: "Ramp" });
  // A value above 1 is clamped by any step that makes it anew.
  await select(page, 10, 10);
  await operate(page, { fields: { "Offset by": "0" }, button: "Offset" });
  check((await statusText(page)).includes(", 1 clamped to 0 … 1"), "value above 1 clamped");
  same(await changes(page), {
    2: "0.2000 -> 0.4000", 3: "no value -> 0.3500", 4: "0.4000 -> 0.8000", 5: "no value -> 0.7000",
    7: "no value -> 0.7000", 9: "no value -> 0.9000",
    10: "1.5000 -> 1.0000",
  }, "every step");
  const saved = await save(page);
  same(saved.bytes.toString("latin1"), crlf(["0.1000", "0.4000", "0.3500", "0.8000", "0.7000", "0.6000", "0.7000",
    "0.8000", "0.9000", "1.0000", "0.2500", "0.0500"]).toString("latin1"), "saved once each has a value");
  checkFaults(page);
};

// With a values file first, the page starts from its values; the
// waypoints beyond them have none.
cases.StartFromAValuesFile = async (browser) => {
  const aiw = ringTrack("valued.aiw", RING12);
  const values = path.join(DIR, "valued.txt");
  fs.writeFileSync(values, "0.5\r\n0.25\r\n0.75\r\n1\r\n0\r\n0.6\r\n0.7\r\n0.8\r\n0.9\r\n0.33333\r\n");
  const page = await openPage(browser, writePage(TOOL, aiw, values));
  check((await page.locator("#source").textContent()).startsWith("Values from " + values), "the source named");
  same(await page.locator("#no-value-lines").textContent(),
    "line 11 (beyond the values file's values), line 12 (beyond the values file's values)", "lines without a value");
  await select(page, 10, 12);
  await operate(page, { fields: { "Smoothing width": "1" }, button: "Smooth" });
  // Line 10's window: 0.9000, 0.3333 and no value, whose mean 0.61665 is
  // the float 0.6166499853...; 11's: 0.3333; 12's: 0.5000.
  same(await changes(page), { 10: "0.3333 -> 0.6166", 11: "no value -> 0.3333", 12: "no value -> 0.5000" }, "smooth");
  const saved = await save(page);
  same(saved.bytes.toString("latin1"), crlf(["0.5000", "0.2500", "0.7500", "1.0000", "0.0000", "0.6000", "0.7000",
    "0.8000", "0.9000", "0.6166", "0.3333", "0.5000"]).toString("latin1"), "saved");
  checkFaults(page);
};

// Undo and Redo, by button and by key, back and forth over every step.
cases.UndoRedo = async (browser) => {
  const page = await ringPage(browser);
  const first = { 3: "0.3000 -> 0.2500", 4: "0.4000 -> 0.2500", 5: "0.5000 -> 0.2500" };
  const second = { 3: "0.3000 -> 0.2500", 4: "0.4000 -> 0.1250", 5: "0.5000 -> 0.1250", 6: "0.6000 -> 0.3000" };
  same(await button(page, "Undo").isDisabled(), true, "Undo at the start");
  same(await button(page, "Redo").isDisabled(), true, "Redo at the start");
  await select(page, 3, 5);
  await operate(page, { fields: { Value: "0.25" }, button: "Set" });
  await select(page, 4, 6);
  await operate(page, { fields: { "Scale by": "0.5" }, button: "Scale" });
  same(await changes(page), second, "after two steps");
  // In a text field Ctrl+Z is the field's own.
  await field(page, "Value").focus();
  await page.keyboard.press("Control+z");
  same(await changes(page), second, "Ctrl+Z in a field");
  const steps = [
    [() => button(page, "Undo").click(), first, false, false],
    [() => button(page, "Undo").click(), {}, true, false],
    [() => button(page, "Redo").click(), first, false, false],
    [() => page.keyboard.press("Control+y"), second, false, true],
    [() => page.keyboard.press("Control+z"), first, false, false],
    [() => page.keyboard.press("Control+Shift+z"), second, false, true],
  ];
  for (const [act, expected, undoDisabled, redoDisabled] of steps) {
    await page.evaluate(() => document.activeElement.blur());
    await act();
    same(await changes(page), expected, "changes after " + act);
    same(await button(page, "Undo").isDisabled(), undoDisabled, "Undo disabled after " + act);
    same(await button(page, "Redo").isDisabled(), redoDisabled, "Redo disabled after " + act);
  }
  // A new step after an undo drops what could be redone.
  await button(page, "Undo").click();
  await operate(page, { fields: { Value: "0.9" }, button: "Set" });
  same(await button(page, "Redo").isDisabled(), true, "Redo after a new step");
  checkFaults(page);
};

// The map: a click, then a shift-click (across the start); the profile: a
// drag; Escape clears.
cases.MapAndProfileSelection = async (browser) => {
  const page = await ringPage(browser);
  const map = page.getByRole("img", { name: "Groove map", exact: true });
  const box = await map.boundingBox();
  const at = async (line) => page.evaluate((n) => window.vantrel.mapPoint(n), line);
  // x to the right, z up: line 4 is at z = +100 m, line 7 at x = -100 m, line 1 at x = +100 m.
  const p1 = await at(1), p4 = await at(4), p7 = await at(7);
  check(p4.y < p1.y - 100 && Math.abs(p4.x - (p1.x + p7.x) / 2) < 2, "line 4 above the middle: " + JSON.stringify([p1, p4, p7]));
  check(p7.x < p1.x - 200 && Math.abs(p7.y - p1.y) < 2, "line 7 left of line 1");
  const p10 = await at(10), p3 = await at(3);
  await page.mouse.click(box.x + p10.x, box.y + p10.y);
  same([await field(page, "From line").inputValue(), await field(page, "To line").inputValue()], ["10", "10"], "click");
  await page.keyboard.down("Shift");
  await page.mouse.click(box.x + p3.x, box.y + p3.y);
  await page.keyboard.up("Shift");
  same([await field(page, "From line").inputValue(), await field(page, "To line").inputValue()], ["10", "3"], "shift-click");
  await operate(page, { fields: { Value: "0" }, button: "Set" });
  same(Object.keys(await changes(page)).map(Number).sort((a, b) => a - b), [1, 2, 3, 10, 11, 12], "across the start");
  // After a selection by its lines, a shift-click runs from its From line.
  await select(page, 5, 6);
  await page.keyboard.down("Shift");
  await page.mouse.click(box.x + p10.x, box.y + p10.y);
  await page.keyboard.up("Shift");
  same([await field(page, "From line").inputValue(), await field(page, "To line").inputValue()], ["5", "10"],
    "shift-click after Select");
  // Pointing shows line n: value.
  await page.mouse.move(box.x + p7.x, box.y + p7.y);
  same(await page.locator("#map-tip").textContent(), "line 7: 0.7000", "tooltip");
  // Drag on the profile from line 8 back to line 5: From is the lower.
  const profile = page.getByRole("img", { name: "Values profile", exact: true });
  const pbox = await profile.boundingBox();
  const q8 = await page.evaluate(() => window.vantrel.profilePoint(8));
  const q5 = await page.evaluate(() => window.vantrel.profilePoint(5));
  await page.mouse.move(pbox.x + q8.x, pbox.y + pbox.height / 2);
  await page.mouse.down();
  await page.mouse.move(pbox.x + (q8.x + q5.x) / 2, pbox.y + pbox.height / 2, { steps: 3 });
  await page.mouse.move(pbox.x + q5.x, pbox.y + pbox.height / 2, { steps: 3 });
  await page.mouse.up();
  same([await field(page, "From line").inputValue(), await field(page, "To line").inputValue()], ["5", "8"], "drag");
  // Escape clears: an operation is then refused.
  await page.keyboard.press("Escape");
  same(await statusText(page), "Selection cleared", "Escape");
  const before = await changes(page);
  await operate(page, { fields: { Value: "0.5" }, button: "Set" });
  check((await alertText(page)).startsWith("no selection"), "refused without a selection");
  same(await changes(page), before, "nothing changed");
  // Zoom: the keys and buttons move line 7's point away from the centre.
  const centre = { x: box.width / 2, y: box.height / 2 };
  const away = (p) => Math.hypot(p.x - centre.x, p.y - centre.y);
  const fitted = away(await at(7));
  await button(page, "Zoom in").click();
  check(away(await at(7)) > fitted * 1.2, "Zoom in");
  // A new window size keeps the zoom (resize events come before the next frame).
  const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  await page.setViewportSize({ width: 1240, height: 900 });
  await frame();
  check(away(await at(7)) > fitted * 1.2, "zoom kept on resizing");
  await page.setViewportSize({ width: 1280, height: 1000 });
  await frame();
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("-");
  await page.keyboard.press("-");
  check(away(await at(7)) < fitted, "the - key");
  await page.keyboard.press("+");
  await button(page, "Fit").click();
  same(Math.round(away(await at(7))), Math.round(fitted), "Fit");
  checkFaults(page);
};

// Refusals: each entry checked before anything changes.
const REFUSALS = [
  ["Value", "0,65", "Set", "decimal comma: '0,65' (the decimal point is '.')"],
  ["Ramp to", " 0,5 ", "Ramp", "decimal comma: '0,5' (the decimal point is '.')"],
  ["Value", "1.5", "Set", "Value: '1.5' is outside 0 … 1"],
  ["Value", "-0.5", "Set", "Value: not a number: '-0.5' (digits with an optional '.', no sign)"],
  ["Value", "+0.5", "Set", "Value: not a number: '+0.5' (digits with an optional '.', no sign)"],
  ["Value", "5e-1", "Set", "Value: not a number: '5e-1' (digits with an optional '.', no sign)"],
  ["Value", "0.5.5", "Set", "Value: not a number: '0.5.5' (digits with an optional '.', no sign)"],
  ["Value", ".", "Set", "Value: not a number: '.' (digits with an optional '.', no sign)"],
  ["Value", "half", "Set", "Value: not a number: 'half' (digits with an optional '.', no sign)"],
  ["Value", "  ", "Set", "Value: empty: type a number"],
  ["Scale by", "-2", "Scale", "Scale by: not a number: '-2' (digits with an optional '.', no sign)"],
  ["Offset by", "1.5", "Offset", "Offset by: '1.5' is outside −1 … 1"],
  ["Offset by", "-1.01", "Offset", "Offset by: '-1.01' is outside −1 … 1"],
  ["Offset by", "- 0.5", "Offset", "Offset by: not a number: '- 0.5'"],
  ["Smoothing width", "0", "Smooth", "Smoothing width: '0' is not a whole number of 1 or more"],
  ["Smoothing width", "1.5", "Smooth", "Smoothing width: '1.5' is not a whole number of 1 or more"],
  ["Ramp from", "2", "Ramp", "Ramp from: '2' is outside 0 … 1"],
  ["From line", "0", "Select", "From line: '0' is not a line from 1 to 12"],
  ["To line", "13", "Select", "To line: '13' is not a line from 1 to 12"],
  ["From line", "2.5", "Select", "From line: '2.5' is not a line from 1 to 12"],
  ["To line", "", "Select", "To line: empty: type a number"],
];

cases.Refusals = async (browser) => {
  const page = await ringPage(browser);
  const good = { "From line": "4", "To line": "6", Value: "0.5", "Scale by": "1", "Offset by": "0",
    "Smoothing width": "1", "Ramp from": "0", "Ramp to": "1" };
  for (const [name, typed, pressed, expected] of REFUSALS) {
    for (const [other, text] of Object.entries(good)) await field(page, other).fill(text);
    await button(page, "Select").click();
    const status = await statusText(page);
    await field(page, name).fill(typed);
    await button(page, pressed).click();
    const what = name + " '" + typed + "' then " + pressed;
    same(await alertText(page), expected, what);
    same(await changes(page), {}, what + ": changes");
    same(await statusText(page), status, what + ": status");
  }
  // Enter in a field refuses the same way.
  await field(page, "Value").fill("0,65");
  await field(page, "Value").press("Enter");
  same(await alertText(page), "decimal comma: '0,65' (the decimal point is '.')", "Enter");
  // The arrow keys step a spinbutton.
  const steps = [["Value", "0.5", "ArrowUp", "0.55"], ["Value", "1", "ArrowUp", "1.00"], ["Offset by", "0", "ArrowDown", "-0.05"],
    ["From line", "4", "ArrowUp", "5"], ["To line", "1", "ArrowDown", "1"], ["Smoothing width", "2", "ArrowDown", "1"],
    ["Scale by", "0.333", "ArrowUp", "0.383"]];
  for (const [name, typed, key, expected] of steps) {
    await field(page, name).fill(typed);
    await field(page, name).press(key);
    same(await field(page, name).inputValue(), expected, name + " " + typed + " " + key);
  }
  checkFaults(page);
};

// The saved file written back by the tool and extracted again gives the
// page's values byte for byte; the page shows the commands, quoted; it asks
// before leaving with changes not saved.
cases.RoundTrip = async (browser) => {
  const dir = path.join(DIR, "round trip");
  fs.mkdirSync(dir);
  const aiw = path.join(dir, "Harbour Loop.aiw");
  writeTrack(aiw, { racing: ring(RING12), others: pitLane(4) });
  vantrel(TOOL, ["--edit", "Harbour Loop.aiw"], { cwd: dir });
  const page = await openPage(browser, path.join(dir, "Harbour Loop.galpha.html"));
  await select(page, 10, 3);
  await operate(page, { fields: { "Ramp from": "0.05", "Ramp to": "0.7" }, button: "Ramp" });
  await select(page, 6, 8);
  await operate(page, { fields: { "Smoothing width": "2" }, button: "Smooth" });
  // A page closes without asking only when nothing is left unsaved: a
  // beforeunload dialog, dismissed, would keep it open.
  const closesWithoutAsking = async (p) => {
    p.removeAllListeners("dialog");
    p.on("dialog", (d) => { asked.push(d.type()); d.dismiss(); });
    await Promise.all([p.waitForEvent("close"), p.close({ runBeforeUnload: true })]);
  };
  const asked = [];
  const unchanged = await openPage(browser, path.join(dir, "Harbour Loop.galpha.html"));
  await closesWithoutAsking(unchanged);
  const saved = await save(page);
  fs.writeFileSync(path.join(dir, saved.name), saved.bytes);
  same(await page.locator("#commands").textContent(),
    "vantrel --dry-run \"Harbour Loop.galpha.txt\" \"Harbour Loop.aiw\"\nvantrel \"Harbour Loop.galpha.txt\" \"Harbour Loop.aiw\"",
    "commands shown");
  vantrel(TOOL, ["--dry-run", saved.name, "Harbour Loop.aiw"], { cwd: dir });
  vantrel(TOOL, [saved.name, "Harbour Loop.aiw"], { cwd: dir });
  vantrel(TOOL, ["Harbour Loop.aiw", "again.txt"], { cwd: dir });
  same(fs.readFileSync(path.join(dir, "again.txt")).toString("latin1"), saved.bytes.toString("latin1"), "extracted again");
  // Saved: leaving does not ask; changed again: it does.
  await closesWithoutAsking(page);
  same(asked, [], "dialogs on leaving a page unchanged or saved");
  const again = await openPage(browser, path.join(dir, "Harbour Loop.galpha.html"));
  await select(again, 1, 1);
  await operate(again, { fields: { Value: "1" }, button: "Set" });
  again.removeAllListeners("dialog");
  const [dialog] = await Promise.all([again.waitForEvent("dialog"), again.close({ runBeforeUnload: true })]);
  same(dialog.type(), "beforeunload", "leaving with changes not saved asks");
  await dialog.accept();
};

// The commands shown after saving quote a name wherever a shell would split
// or change it: a blank anywhere, a comma (PowerShell makes an array of
// a,b) or an @ (PowerShell splats @name); a plain name stays as it is.
const QUOTED_NAMES = [
  ["Harbour.aiw", "Harbour.galpha.txt", "Harbour.aiw"],
  ["Spa,2026.aiw", "\"Spa,2026.galpha.txt\"", "\"Spa,2026.aiw\""],
  ["@home.aiw", "\"@home.galpha.txt\"", "\"@home.aiw\""],
];

cases.SavedCommandsQuoteNames = async (browser) => {
  const dir = path.join(DIR, "quoting");
  fs.mkdirSync(dir);
  for (const [aiw, values, track] of QUOTED_NAMES) {
    writeTrack(path.join(dir, aiw), { racing: ring(RING12) });
    vantrel(TOOL, ["--edit", aiw], { cwd: dir });
    const page = await openPage(browser, path.join(dir, aiw.replace(/\.aiw$/, ".galpha.html")));
    await save(page);
    same(await page.locator("#commands").textContent(),
      "vantrel --dry-run " + values + " " + track + "\nvantrel " + values + " " + track, "commands for " + aiw);
    checkFaults(page);
    await page.context().close();
  }
};

// Hostile names and texts stay text: no element is added, nothing runs.
cases.HostileNamesAndTexts = async (browser) => {
  const texts = ["0.5000", "</script><script>alert(1)", "a&b", "x\u00e2\u0080\u00a8y", "\u00ff\u00fe", "0.5000"];
  const dir = path.join(DIR, "hostile");
  fs.mkdirSync(dir);
  const hostile = path.join(dir, "<script>alert(1)<!--.aiw");
  const plain = path.join(dir, "plain.aiw");
  writeTrack(hostile, { racing: ring(texts), others: pitLane(2) });
  writeTrack(plain, { racing: ring(texts.map((t, k) => (k === 0 || k === 5 ? t : "bad"))), others: pitLane(2) });
  const count = (page) => page.evaluate(() => document.getElementsByTagName("*").length);
  const bad = await openPage(browser, writePage(TOOL, hostile));
  const good = await openPage(browser, writePage(TOOL, plain));
  same(await count(bad), await count(good), "elements of the hostile page and of its plain twin");
  same(await bad.evaluate(() => document.scripts.length), 2, "scripts");
  check((await bad.locator("h1").textContent()).includes("<script>alert(1)<!--.aiw"), "the name shown as text");
  const map = bad.getByRole("img", { name: "Groove map", exact: true });
  const box = await map.boundingBox();
  const p2 = await bad.evaluate(() => window.vantrel.mapPoint(2));
  await bad.mouse.move(box.x + p2.x, box.y + p2.y);
  same(await bad.locator("#map-tip").textContent(), "line 2: no value ('</script><script>alert(1')", "tooltip");
  await good.mouse.move(box.x + p2.x, box.y + p2.y);
  same(await count(bad), await count(good), "elements with the tooltips shown");
  same(await bad.locator("#no-value-lines").textContent(),
    "line 2 ('</script><script>alert(1'), line 3 ('a&b'), line 4 ('x\u2028y'), line 5 ('\ufffd\ufffd')",
    "the texts shown as they are");
  checkFaults(bad);
  checkFaults(good);
};

// A track without positions shows a note for the map; one without a
// racing-line waypoint disables saving; one waypoint is singular.
cases.NotesForTracksWithoutMapOrLine = async (browser) => {
  const unplaced = path.join(DIR, "unplaced.aiw");
  writeTrack(unplaced, { racing: RING12.map((galpha) => ({ galpha })) });
  let page = await openPage(browser, writePage(TOOL, unplaced));
  same(await page.getByRole("img", { name: "Groove map", exact: true }).count(), 0, "no map drawn");
  check((await page.locator("#map-note").textContent()).includes("no map"), "the note in its place");
  const profile = page.getByRole("img", { name: "Values profile", exact: true });
  const pbox = await profile.boundingBox();
  const q2 = await page.evaluate(() => window.vantrel.profilePoint(2));
  const q4 = await page.evaluate(() => window.vantrel.profilePoint(4));
  await page.mouse.move(pbox.x + q2.x, pbox.y + 40);
  await page.mouse.down();
  await page.mouse.move(pbox.x + q4.x, pbox.y + 40, { steps: 4 });
  await page.mouse.up();
  same(await statusText(page), "Selected lines 2-4 (3 waypoints) on the profile", "the profile still selects");
  checkFaults(page);
  const pitOnly = path.join(DIR, "pit-only.aiw");
  writeTrack(pitOnly, { racing: [], others: pitLane(5) });
  page = await openPage(browser, writePage(TOOL, pitOnly));
  same(await statusText(page), "Ready: 0 racing-line waypoints", "status");
  same(await button(page, "Save values file").isDisabled(), true, "Save disabled");
  check((await page.locator("#save-note").textContent()).includes("no racing-line waypoint"), "the note");
  checkFaults(page);
  // The template itself, with no track in it, opens too.
  page = await openPage(browser, path.join(ROOT, "src", "edit", "page.html"));
  same(await statusText(page), "Ready: 0 racing-line waypoints", "the template's status");
  same(await button(page, "Save values file").isDisabled(), true, "the template: Save disabled");
  checkFaults(page);
  const single = path.join(DIR, "single.aiw");
  writeTrack(single, { racing: ring(["0.3000"]) });
  page = await openPage(browser, writePage(TOOL, single));
  same(await statusText(page), "Ready: 1 racing-line waypoint", "singular");
  checkFaults(page);
};

// The warning the extraction prints is stated on the page.
cases.WarningOfTheExtraction = async (browser) => {
  const file = path.join(DIR, "warned.aiw");
  writeTrack(file, { racing: ring(NO_VALUE) });
  const run = vantrel(TOOL, [file, path.join(DIR, "warned.txt")]);
  const printed = run.stderr.trim();
  const page = await openPage(browser, writePage(TOOL, file));
  // The extraction's one warning line, or none.
  same(await page.locator("#warning").isVisible(), printed !== "", "a warning shown");
  if (printed !== "") same(await page.locator("#warning").textContent(), printed, "warning");
  checkFaults(page);
};

// The groove's darkness follows the values: after setting lines 5 to 8 to
// 0, with the selection cleared, their stretch is lighter and the rest the same.
cases.ScreenshotShowsTheEdit = async (browser) => {
  const values = new Array(24).fill("0.7000");
  const page = await ringPage(browser, values, "even.aiw");
  const map = page.getByRole("img", { name: "Groove map", exact: true });
  const mid = async (line) => page.evaluate((n) => {
    const a = window.vantrel.mapPoint(n), b = window.vantrel.mapPoint(n % 24 + 1);
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  }, line);
  const before = decodePng(await map.screenshot());
  await select(page, 5, 8);
  await operate(page, { fields: { Value: "0" }, button: "Set" });
  await page.keyboard.press("Escape");
  const after = decodePng(await map.screenshot());
  for (let line = 1; line <= 24; line++) {
    const p = await mid(line);
    const was = before.brightness(p.x, p.y), now = after.brightness(p.x, p.y);
    if (line >= 5 && line <= 8) check(now - was > 60, "line " + line + " should be lighter: " + was + " -> " + now);
    else check(Math.abs(now - was) <= 2, "line " + line + " should not change: " + was + " -> " + now);
    // Beside the line, past the ribbon, nothing shows the selection.
    const a = await page.evaluate((n) => window.vantrel.mapPoint(n), line);
    const length = Math.hypot(p.x - a.x, p.y - a.y);
    for (const side of [-7, 7]) {
      const x = p.x - (p.y - a.y) / length * side, y = p.y + (p.x - a.x) / length * side;
      check(Math.abs(after.brightness(x, y) - before.brightness(x, y)) <= 2, "beside line " + line + ": changed");
    }
  }
  checkFaults(page);
  const keep = option("keep", null);
  if (keep) await keepScreenshot(browser, keep);
};

// The picture of the page for the README: the example track, a stretch ramped.
async function keepScreenshot(browser, file) {
  const dir = path.join(DIR, "example");
  fs.mkdirSync(dir);
  fs.copyFileSync(path.join(ROOT, "examples", "sample.aiw"), path.join(dir, "sample.aiw"));
  vantrel(TOOL, ["--edit", "sample.aiw"], { cwd: dir });
  const page = await openPage(browser, path.join(dir, "sample.galpha.html"), { viewport: { width: 1280, height: 900 } });
  await select(page, 8, 14);
  await operate(page, { fields: { "Ramp from": "0.2", "Ramp to": "0.8" }, button: "Ramp" });
  await save(page);
  await page.mouse.move(0, 0);
  await page.screenshot({ path: file, fullPage: true });
  console.log("kept " + file);
}

// The page's rounding is the tool's: four-decimal texts and random doubles
// in 0 ... 1, near-ties among them, through valueText and the second usage.
cases.RoundingMatchesTheTool = async (browser) => {
  const xs = [];
  for (let k = 0; k <= 10000; k++) xs.push(Number((k / 10000).toFixed(4)));
  let seed = 0x2545f491;
  const random = () => { // xorshift32: the same doubles every run
    seed ^= seed << 13; seed >>>= 0; seed ^= seed >>> 17; seed ^= seed << 5; seed >>>= 0;
    return seed / 4294967296;
  };
  const f32 = new Float32Array(1), u32 = new Uint32Array(f32.buffer);
  const nextFloat = (f, d) => { f32[0] = f; u32[0] += d; return f32[0]; };
  while (xs.length < 110001) {
    const kind = xs.length % 4;
    if (kind === 0) { xs.push(random()); continue; }
    // Around a half of the fourth decimal: the floats beside it and the
    // doubles halfway between them.
    const tie = (Math.floor(random() * 10000) + 0.5) / 10000;
    const f = Math.fround(tie), step = (random() < 0.5 ? -1 : 1) * (1 + Math.floor(random() * 2));
    const g = nextFloat(f, step);
    xs.push(kind === 1 ? f : kind === 2 ? g : (f + g) / 2);
  }
  const page = await ringPage(browser);
  const fromPage = await page.evaluate((values) => values.map(window.vantrel.valueText), xs);
  same(await page.evaluate(() => window.vantrel.valueText(-0)), "0.0000", "-0");
  const aiw = path.join(DIR, "rounding.aiw");
  writeTrack(aiw, { racing: xs.map(() => ({ galpha: "0.0000" })) });
  const values = path.join(DIR, "rounding.txt");
  fs.writeFileSync(values, xs.map((x) => String(x)).join("\r\n") + "\r\n");
  vantrel(TOOL, [values, aiw]);
  vantrel(TOOL, [aiw, path.join(DIR, "rounded.txt")]);
  const fromTool = fs.readFileSync(path.join(DIR, "rounded.txt"), "latin1").split("\r\n").slice(0, -1);
  same(fromTool.length, xs.length, "lines from the tool");
  for (let k = 0; k < xs.length; k++) {
    if (fromPage[k] !== fromTool[k]) {
      throw new Error("rounding of " + String(xs[k]) + ": page " + fromPage[k] + ", tool " + fromTool[k]);
    }
  }
  checkFaults(page);
};

// Timings of the typical and the large page, printed, never asserted (the
// benchmark, bench/compare, records them): from the start of loading to the
// page drawn, and from a Set over the whole line to the frame after it.
// --typical and --large name the tracks (generated without), --rounds how
// many times each page is opened (the medians are printed).
async function timePage(browser, file) {
  const page = await openPage(browser, file);
  const racing = Number(/Ready: (\d+)/.exec(await statusText(page))[1]);
  const ready = await page.evaluate(() => performance.getEntriesByName("vantrel-ready")[0].startTime);
  await select(page, 2, racing - 1);
  await field(page, "Value").fill("0.3");
  const edit = await page.evaluate(() => new Promise((resolve) => {
    const start = performance.now();
    document.getElementById("set").click();
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
  }));
  const count = await page.locator("#changes-count").textContent();
  check(/^\d+ lines differ/.test(count), "the edit shows: " + count);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const heap = (await cdp.send("Runtime.getHeapUsage")).usedSize / 1e6;
  checkFaults(page);
  await page.context().close();
  return { racing, ready, edit, heap };
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

cases.LargePageTakesAnEdit = async (browser) => {
  const rounds = Number(option("rounds", "1"));
  for (const [name, waypoints] of [["typical", 5000], ["large", 300000]]) {
    const aiw = option(name, null) || generateTrack(waypoints, path.join(DIR, name + ".aiw"));
    const file = writePage(TOOL, aiw, null, path.join(DIR, name + ".galpha.html"));
    const runs = [];
    for (let r = 0; r < rounds; r++) runs.push(await timePage(browser, file));
    const size = fs.statSync(file).size / 1e6;
    console.log("timing " + name + ": " + runs[0].racing + " racing-line waypoints, page " + size.toFixed(2) +
      " MB, ready " + median(runs.map((r) => r.ready)).toFixed(0) + " ms, edit " +
      median(runs.map((r) => r.edit)).toFixed(0) + " ms, JS heap " + median(runs.map((r) => r.heap)).toFixed(1) +
      " MB (median of " + rounds + ")");
  }
};

await runCases(cases);
