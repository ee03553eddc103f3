// Small AIW files written by the tests, shaped like a track editor's:
// a header, then per waypoint its lines, CR LF line ends.

import fs from "node:fs";

// `racing` and `others`: waypoints {x, z, galpha, path}; a waypoint
// without x has no wp_pos line, one whose galpha is null no wp_galpha line.
// galpha is the text between the parentheses, as bytes (latin1).
export function trackText({ racing, others = [], comment = "" }) {
  const lines = [
    "//[[gMa1.002f (c)2026 test track]]", "[HEADER]", "Version=1.002", "Name=Test Loop", "",
    "[Waypoint]", "trackstate=0", "number_waypoints=" + (racing.length + others.length), "",
  ];
  const all = racing.map((w) => ({ ...w, path: 0 })).concat(others);
  all.forEach((w, k) => {
    lines.push("[Waypoint]");
    if (w.x !== undefined) lines.push("wp_pos=(" + w.x + ",1.5," + w.z + ")" + (k === 0 && comment ? " // " + comment : ""));
    lines.push("wp_width=(6.5,6.5,2.32,2.15)");
    if (w.galpha !== null) lines.push("wp_galpha=(" + w.galpha + ")");
    lines.push("wp_cname=(GENERAL)");
    lines.push("WP_PTRS=(" + (k - 1) + "," + (k + 1) + ",-1," + w.path + ")");
    lines.push("");
  });
  lines.push("[TRACK_END]");
  return lines.join("\r\n") + "\r\n";
}

export function writeTrack(file, track) {
  fs.writeFileSync(file, Buffer.from(trackText(track), "latin1"));
  return file;
}

// `count` waypoints round a circle of `radius` metres, anticlockwise seen
// from above, starting on the right; values from `values` (texts).
export function ring(values, radius = 100, turn = 1) {
  return values.map((galpha, k) => {
    const a = turn * 2 * Math.PI * k / values.length;
    return { x: (radius * Math.cos(a)).toFixed(3), z: (radius * Math.sin(a)).toFixed(3), galpha };
  });
}

// A pit lane of `count` waypoints inside the ring.
export function pitLane(count, radius = 80) {
  const out = [];
  for (let k = 0; k < count; k++) {
    const a = -0.6 + 1.2 * k / Math.max(1, count - 1);
    out.push({ x: (radius * Math.cos(a)).toFixed(3), z: (radius * Math.sin(a)).toFixed(3), galpha: "0.5000", path: 1 });
  }
  return out;
}
