/*
 * Holds the two help texts as constant strings, each written as adjacent literals that the
 * compiler joins, so nothing is put together at run time. Including the header matters here: its
 * extern declarations give these const objects external linkage, which a const at namespace scope
 * would otherwise lack, and other files could not link to them.
 */
#include "command_line/usage_text.h"

namespace vantrel {

const std::string_view kUsageText =
    "Vantrel  a program to help in the editing of Groove Alpha values in an .AIW file\n"
    "\nFirst Usage:- Vantrel <aiw filename> [Text File] Outputs the wp_galpha values of the "
    "racing line. If the text file is not given, output will be to the console\n\n"
    "Second Usage:- Vantrel <Text File> <aiw filename> Write the wp_galpha values present in "
    "the text file to the .aiw file\n\n"
    "Which argument has the .aiw extension determines the useage.\n";

// Starts with a line end so that a blank line separates it from the usage text, which already ends
// its own last line. The preprocessor picks the help entry in the middle of the string, so /? is
// listed only in a Windows build; each branch has to hold nothing but literals for the joining to
// work.
const std::string_view kOptionsText =
    "\nOptions (given before the file names; -- ends them):\n"
    "  --plot        Draws the racing line's groove as an SVG picture; with a text file first,\n"
    "                as writing its values would make it. The picture goes beside the .aiw file\n"
    "                unless a name ending in .svg follows.\n"
    "                Example: Vantrel --plot values.txt track.aiw\n"
    "  --dry-run, -n Makes every check of the second usage and lists the values that would\n"
    "                change, writing nothing.\n"
    "                Example: Vantrel --dry-run values.txt track.aiw\n"
    "  --edit        Writes a page for a web browser in which the racing line's values are\n"
    "                edited on a map of the track and saved as a text file; with a text file\n"
    "                first, it starts from its values. The page goes beside the .aiw file\n"
    "                unless a name ending in .html or .htm follows.\n"
    "                Example: Vantrel --edit track.aiw\n"
#ifdef _WIN32
    "  --help, -h, /?\n"
    "                Shows this text.\n"
    "                Example: Vantrel /?\n"
#else
    "  --help, -h    Shows this text.\n"
    "                Example: Vantrel --help\n"
#endif
    "  --version     Shows the version.\n"
    "                Example: Vantrel --version\n"
    "  --            Ends the options, so that a file may be named like one.\n"
    "                Example: Vantrel -- -n track.aiw\n";

}  // namespace vantrel
