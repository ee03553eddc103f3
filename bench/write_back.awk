# The second usage as a user would script it in awk: reads the values file,
# then prints the AIW file with every galpha line dropped and a new one
# before each racing-line waypoint's ptrs line while values last. Every line
# ends in CR LF. The write_back_awk script runs it into a temporary file and
# moves that over the AIW file.
#
#     awk -f write_back.awk values.txt track.aiw > new.aiw
FILENAME == ARGV[1] {
  value = $0
  sub(/^[ \t\r\v\f]+/, "", value)
  if (value ~ /^[0-9]/) values[count++] = value + 0
  next
}
{
  sub(/\r$/, "")
  line = tolower($0)
  if (index(line, "wp_galpha") == 1) next
  if (next_value < count &&
      match(line, /^wp_ptrs=\([ \t]*[-+]?[0-9]+,[ \t]*[-+]?[0-9]+,[ \t]*[-+]?[0-9]+,[ \t]*[-+]?[0-9]+/)) {
    split(substr(line, 10, RLENGTH - 9), ptrs, ",")
    if (ptrs[4] + 0 == 0) printf "wp_galpha=(%.4f)\r\n", values[next_value++]
  }
  printf "%s\r\n", $0
}
