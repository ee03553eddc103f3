#include "usages/values_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/shown_text.h"
#include "memory_env.h"
#include "text_encodings.h"

namespace vantrel {
namespace {

using testing::kUtf8Mark;
using testing::MemoryEnv;
using testing::Utf16File;

struct ReadCase {
  std::string file;
  std::vector<float> values;
  std::string warnings;  // standard error
};

// Every case read in one piece and a byte or three at a time, so that marks,
// units and surrogate pairs are split across reads.
template <typename Check>
void ForEachChunking(const std::string& file, Check check) {
  for (std::size_t chunk : {SIZE_MAX, std::size_t{1}, std::size_t{3}}) {
    MemoryEnv env;
    env.files["values.txt"] = file;
    env.read_chunk = chunk;
    std::vector<float> values;
    const Outcome status = ReadValuesFile(env, "values.txt", &values);
    check(status, values, env.err, "file '" + ShownText(file) + "' chunk " + std::to_string(chunk));
  }
}

TEST(ValuesFileTest, ReadsTheTextEditorsSave) {
  const std::vector<ReadCase> cases = {
      {"0.5\r\n0.25\r\n", {0.5f, 0.25f}, ""},
      {std::string(kUtf8Mark) + "0.509\r\n0.25", {0.509f, 0.25f}, ""},
      {std::string(kUtf8Mark), {}, ""},
      {Utf16File(u"0.509\r\n0.25\r\n"), {0.509f, 0.25f}, ""},
      {Utf16File(u"0.509\n0.25", true), {0.509f, 0.25f}, ""},
      {Utf16File(u""), {}, ""},
      // Line numbers count the decoded lines; what is shown is UTF-8.
      {Utf16File(u"0.5\r\nwords\r\n\u00e9t\u00e9 \U0001F3C1\r\n0.75\r\n"),
       {0.5f, 0.75f},
       "vantrel: values.txt:2: ignored: 'words'\n"
       "vantrel: values.txt:3: ignored: '\xC3\xA9t\xC3\xA9 \xF0\x9F\x8F\x81'\n"},
      // A mark further on is text.
      {"0.5\n" + std::string(kUtf8Mark) + "0.25\n",
       {0.5f},
       "vantrel: values.txt:2: ignored: '\xEF\xBB\xBF"
       "0.25'\n"},
      // Empty and blank files keep their meaning: no values.
      {"", {}, ""},
      {" \r\n\t\r\n\r\n", {}, ""},
      // Trailing text other than a decimal comma is allowed.
      {"0.8 extra\n1,x\n2, 5\n3,\n", {0.8f, 1.0f, 2.0f, 3.0f}, ""},
      {"\x1b[2J\n0.5\n", {0.5f}, "vantrel: values.txt:1: ignored: '\\x1B[2J'\n"},
      // Carriage returns alone as line ends: line numbers count those lines.
      {"0.5\r0.25\r", {0.5f, 0.25f}, ""},
      {"0.5\r\rwords\r0.75", {0.5f, 0.75f}, "vantrel: values.txt:3: ignored: 'words'\n"},
      {Utf16File(u"0.5\r\rwords\r0.75\r"),
       {0.5f, 0.75f},
       "vantrel: values.txt:3: ignored: 'words'\n"},
      // With line feeds, a carriage return inside a line stays text.
      {"0.5\r\n0.7\r x\nwords\r0.6\n0.25\n",
       {0.5f, 0.7f, 0.25f},
       "vantrel: values.txt:3: ignored: 'words\\x0D0.6'\n"},
      {Utf16File(u"0.5\n0.25\nwords\n"),
       {0.5f, 0.25f},
       "vantrel: values.txt:3: ignored: 'words'\n"},
  };
  for (const ReadCase& c : cases) {
    ForEachChunking(c.file, [&](const Outcome& status, const std::vector<float>& values,
                                const std::string& err, const std::string& shown) {
      EXPECT_TRUE(status.ok()) << shown << ": " << status.message();
      EXPECT_EQ(values, c.values) << shown;
      EXPECT_EQ(err, c.warnings) << shown;
    });
  }
}

struct RefusalCase {
  std::string file;
  std::string message;
};

TEST(ValuesFileTest, RefusesFilesThatWouldDamageTheTrack) {
  const std::string not_utf16 = "cannot decode the values file: 'values.txt': not UTF-16 text: ";
  const std::string nul = "cannot read the values file: 'values.txt': line ";
  const std::string nul_end = " holds a NUL byte (UTF-16 without a byte-order mark?)";
  const std::string mixed =
      "values.txt:3: carriage return inside the line: '0.7\\x0D0.6' (a file with mixed line "
      "ends?)";
  std::string words;
  for (int i = 0; i < 412; ++i) words += "word\r\n\r\n";
  const std::vector<RefusalCase> cases = {
      {Utf16File(u"0.5\r\n") + "x", not_utf16 + "an odd number of bytes on line 2"},
      {Utf16File(u"0.5\r\n\xD83C"), not_utf16 + "a high surrogate without a low one on line 2"},
      {Utf16File(u"0.5\r\n\xD83C"
                 u"0.5"),
       not_utf16 + "a high surrogate without a low one on line 2"},
      {Utf16File(u"\xDFC1\n"), not_utf16 + "a low surrogate without a high one on line 1"},
      // A mark is looked for first: its NUL bytes are those of the units,
      // and a U+0000 they decode to is no sign of a missing mark.
      {Utf16File(std::u16string(u"0.5\n\0\n", 6)), nul + "2 holds a NUL byte"},
      {Utf16File(std::u16string(u"\0", 1), true), nul + "1 holds a NUL byte"},
      {"\xEF\xBB\xBF" + std::string("0.5\n\0\n", 6), nul + "2" + nul_end},
      {std::string("0\0.\0"
                   "5\0\r\0\n\0",
                   10),
       nul + "1" + nul_end},
      {std::string("0.5\n0.6\n\0", 9), nul + "3" + nul_end},
      {"0.5\n0.6\n0,65\n", "values.txt:3: decimal comma: '0,65' (the decimal point is '.')"},
      {"  12,5 m\n", "values.txt:1: decimal comma: '12,5 m' (the decimal point is '.')"},
      {"0.5,0.6\n", "values.txt:1: decimal comma: '0.5,0.6' (the decimal point is '.')"},
      {"1e5,3\n", "values.txt:1: decimal comma: '1e5,3' (the decimal point is '.')"},
      {Utf16File(u"0.5\r\n0,65\r\n"),
       "values.txt:2: decimal comma: '0,65' (the decimal point is '.')"},
      // Line ends of two kinds in one file.
      {"0.5\n0.6\n0.7\r0.6\n", mixed},
      {"0.5\r\n0.6\r\n0.7\r0.6\r\n", mixed},
      {"0.5\n\n  0.7\r0.6",
       "values.txt:3: carriage return inside the line: '0.7\\x0D0.6' (a file "
       "with mixed line ends?)"},
      {Utf16File(u"0.5\r\n0.6\r\n0.7\r0.6\r\n"), mixed},
      {Utf16File(u"0.5\n0.6\n0.7\r0.6\n", true), mixed},
      // The line of a unit that does not decode, by each kind of line end.
      {Utf16File(u"0.5\n0.6\n\xD83C"), not_utf16 + "a high surrogate without a low one on line 3"},
      {Utf16File(u"0.5\r0.6\r\xD83C"), not_utf16 + "a high surrogate without a low one on line 3"},
      {Utf16File(u"0.5\r\n0.6\r\n\xD83C"),
       not_utf16 + "a high surrogate without a low one on line 3"},
      {Utf16File(u"0.5\n0.6\r x\n0.8\n") + "x", not_utf16 + "an odd number of bytes on line 4"},
      {"0.5\n1e39\n", "values.txt:2: value out of range: '1e39'"},
      {words, "no value in the values file: 'values.txt': 412 lines ignored"},
      {"-0.5\n", "no value in the values file: 'values.txt': 1 line ignored"},
      {Utf16File(u"\u00e9\r\n"), "no value in the values file: 'values.txt': 1 line ignored"},
  };
  for (const RefusalCase& c : cases) {
    ForEachChunking(c.file, [&](const Outcome& status, const std::vector<float>&,
                                const std::string& err, const std::string& shown) {
      EXPECT_TRUE(status.refused()) << shown;
      EXPECT_EQ(status.message(), c.message) << shown;
      // The refusal is the one message: no warning comes before it.
      EXPECT_EQ(err, "") << shown;
    });
  }
}

TEST(ValuesFileTest, HoldsBackABoundedNumberOfWarnings) {
  std::string file;
  std::string warnings;
  for (int i = 1; i <= 150; ++i) {
    file += "x\n";
    if (i <= 100) warnings += "vantrel: values.txt:" + std::to_string(i) + ": ignored: 'x'\n";
  }
  file += "0.5\n";
  warnings += "vantrel: values.txt: 50 more lines ignored\n";
  ForEachChunking(file, [&](const Outcome& status, const std::vector<float>& values,
                            const std::string& err, const std::string& shown) {
    EXPECT_TRUE(status.ok()) << shown << ": " << status.message();
    EXPECT_EQ(values, std::vector<float>{0.5f}) << shown;
    EXPECT_EQ(err, warnings) << shown;
  });
}

TEST(ValuesFileTest, DecodesAcrossBlocks) {
  // Long enough for several decoding blocks, with a surrogate pair at every
  // odd and even position.
  std::u16string text;
  std::vector<float> values;
  for (int i = 0; text.size() < 200'000; ++i) {
    text += u"0.25 \U0001F3C1";
    if (i % 2 == 0) text += u"x";
    text += u"\r\n";
    values.push_back(0.25f);
  }
  for (bool big_endian : {false, true}) {
    MemoryEnv env;
    env.files["values.txt"] = Utf16File(text, big_endian);
    env.read_chunk = 4093;
    std::vector<float> read;
    const Outcome status = ReadValuesFile(env, "values.txt", &read);
    EXPECT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(read, values) << "big endian " << big_endian;
  }
}

}  // namespace
}  // namespace vantrel
