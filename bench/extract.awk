# The first usage as a user would script it in awk: prints the galpha value
# of every racing-line waypoint, one per line, ending in CR LF.
#
#     awk -f extract.awk track.aiw > values.txt
{
  sub(/\r$/, "")
  line = tolower($0)
  if (index(line, "wp_galpha") == 1) {
    text = line
    opening = index(text, "(")
    if (opening > 0) text = substr(text, opening + 1)
    closing = index(text, ")")
    if (closing > 1) held = substr(text, 1, closing - 1)
    next
  }
  if (match(line, /^wp_ptrs=\([ \t]*[-+]?[0-9]+,[ \t]*[-+]?[0-9]+,[ \t]*[-+]?[0-9]+,[ \t]*[-+]?[0-9]+/)) {
    split(substr(line, 10, RLENGTH - 9), ptrs, ",")
    if (ptrs[4] + 0 == 0 && held != "") printf "%s\r\n", held
    held = ""
  }
}
