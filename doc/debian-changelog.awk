# Writes CHANGELOG.md as a Debian changelog (what /usr/share/doc/PACKAGE/changelog.gz
# of a native package is): one entry per "## VERSION (YYYY-MM-DD)" section,
# one "*" item per "- " item, wrapped within 78 bytes.
#   awk -v package=dotfont -v maintainer="Name <mail>" -f debian-changelog.awk CHANGELOG.md
function weekday(y, m, d,    k, j) {
  # Zeller's congruence: 0 is Saturday.
  if (m < 3) { m += 12; y -= 1 }
  k = y % 100; j = int(y / 100)
  return (d + int(13 * (m + 1) / 5) + k + int(k / 4) + int(j / 4) + 5 * j) % 7
}
function flush_item(    n, words, i, line) {
  if (item == "") return
  n = split(item, words, /[ \t]+/)
  line = "  *"
  for (i = 1; i <= n; i++) {
    if (words[i] == "") continue
    if (length(line " " words[i]) > 78) { print line; line = "    " words[i] }
    else line = line " " words[i]
  }
  print line
  item = ""
}
function flush_entry() {
  flush_item()
  if (trailer != "") { print ""; print trailer; trailer = "" }
}
BEGIN {
  split("Sat Sun Mon Tue Wed Thu Fri", days, " ")
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
}
/^## / {
  flush_entry()
  if (!match($0, /^## [^ ]+ \([0-9]+-[0-9]+-[0-9]+\)$/)) {
    print FILENAME ": a section needs a version and a date: " $0 > "/dev/stderr"
    exit 1
  }
  version = $2
  split(substr($3, 2, 10), date, "-")
  if (entries++) print ""
  print package " (" version ") unstable; urgency=medium"
  print ""
  trailer = sprintf(" -- %s  %s, %d %s %d 00:00:00 +0000", maintainer,
                    days[weekday(date[1] + 0, date[2] + 0, date[3] + 0) + 1], date[3] + 0,
                    months[date[2] + 0], date[1] + 0)
  next
}
trailer != "" && /^- / { flush_item(); item = substr($0, 3); next }
trailer != "" && item != "" && /^  +[^ ]/ { item = item " " $0; next }
END { flush_entry() }
