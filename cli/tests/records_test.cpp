// SPDX-License-Identifier: GPL-3.0-or-later
// lignomat-cli records, on files written by the test.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "records/formats.h"
#include "run_cli.h"

namespace lignomat::cli {
namespace {

namespace fs = std::filesystem;

// Runs the records command on call records and compares its exit code, standard output and
// standard error with texts written out in full or in part. Input comes from small files a test
// writes into its own folder, from sample PBX exports read in place, or from text handed to RunCli
// as standard input. The expected texts are in French and carry traffic in erlangs, that is,
// seconds of occupation in an hour divided by 3600, so a changed figure or a changed word fails a
// test. The folder exists from SetUp to TearDown, and the paths Write returns are good only for
// that time.
class Records : public testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests of this fixture that run at the same
    // time in separate processes don't remove each other's files.
    folder_ =
        fs::temp_directory_path() /
        ("lignomat-records-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  // Also runs after a failed expectation, so no files stay behind for the next run to find.
  void TearDown() override { fs::remove_all(folder_); }

  // Puts bytes under name in the test's folder and returns the full path to pass to RunCli. The
  // name decides the form: one ending in ".gz" is compressed through zlib, any other is written
  // byte for byte. A test that needs raw bytes in a file called .gz therefore writes it under
  // another ending and renames it. An existing file of that name is replaced.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    if (name.ends_with(".gz")) {
      gzFile file = gzopen(path.string().c_str(), "wb");
      gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
      // gzclose writes out what is still buffered and the gzip trailer; without it the file would
      // be cut short, the very case ATruncatedGzipFileIsAReadError builds on purpose.
      gzclose(file);
    } else {
      // Binary mode keeps "\n" and "\r\n" as given on every platform. The temporary stream closes
      // at the end of the statement, so the file is complete before its path is returned.
      std::ofstream(path, std::ios::binary) << bytes;
    }
    return path.string();
  }

  fs::path folder_;
};

// The fixture of the records library's tests (its comment works it out),
// with a group column.
const std::vector<std::vector<std::string>> kRows{
    {"start", "duration", "groupe"},      {"2026-12-16 23:50:00", "1200", "A"},
    {"2026-12-16 09:58:30", "4:30", "A"}, {"2026-12-16T10:14:59.5", "1", "A"},
    {"16/12/2026 09:58:30", "0", "A"},    {"2026-12-16 09:58:30", "0:02:00", "A"},
    {"2026-12-16 09:00:00", "600", "B"},
};

// Renders kRows as one delimited text, header first. No cell holds a comma, a semicolon or a tab,
// so joining without quotes is enough; a cell added with one of them would break that. The last
// row gets its line end too, which lets Summary append a further row directly.
std::string Text(char delimiter, const std::string& lineEnd, bool byteOrderMark) {
  // The three bytes are the UTF-8 byte order mark. They come right before "start", so a reader
  // that kept them would not recognise the first column's name.
  std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const auto& row : kRows) {
    for (std::size_t i = 0; i < row.size(); ++i) text += (i ? std::string(1, delimiter) : "") + row[i];
    text += lineEnd;
  }
  return text;
}

// The first hours for group A. From 09:58:30, the 270 s call and the 120 s call each put 90 s
// before 10:00: 180 / 3600 = 0,050. After 10:00 come 180 + 30 + 1 = 211 s: 0,059. A call counts in
// the hour it starts, so 09:00 has three, the one of 0 s included, and 10:00 only the 1 s call,
// although two calls are still up at 10:00.
constexpr char kHourly[] =
    "heure\tappels\terlang\tsimultanés max\n"
    "2026-12-16 09:00\t3\t0,050\t2\n"
    "2026-12-16 10:00\t1\t0,059\t2\n";

// Covers 3 delimiters, 2 line ends, with and without the mark, plain and compressed: 24 files, one
// expected answer.
TEST_F(Records, TheSameAnswerWhateverTheFileLooksLike) {
  int variant = 0;
  for (char delimiter : {',', ';', '\t'}) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
      for (bool mark : {false, true}) {
        for (const char* suffix : {".csv", ".csv.gz"}) {
          // The running number gives each variant its own file, such as appels0.csv then
          // appels1.csv.gz, so the name printed on failure identifies the combination.
          const std::string name =
              Write("appels" + std::to_string(variant++) + suffix, Text(delimiter, lineEnd, mark));
          // --separator is the decimal sign of the output, not the delimiter of the input: it
          // stays a comma here while the files change theirs.
          const Result result = RunCli({"--separator=,", "records", "--hourly", "--where=groupe=A", name});
          EXPECT_EQ(result.code, 0) << name << result.err;
          // Only the two ends of the table are compared; the hours without calls between 10:00 and
          // 23:00 are left out of the check.
          EXPECT_TRUE(result.out.starts_with(kHourly)) << name << "\n" << result.out;
          // The 1200 s call from 23:50 is split at midnight, 600 s on each side: 600 / 3600 =
          // 0,167 twice. It starts in the 23:00 hour, so the 00:00 hour shows no call but still
          // one in progress.
          EXPECT_TRUE(result.out.ends_with("2026-12-16 23:00\t1\t0,167\t1\n2026-12-17 00:00\t0\t0,167\t1\n"))
              << name;
        }
      }
    }
  }
}

TEST_F(Records, Summary) {
  const std::string name = Write("appels.csv", Text(',', "\n", false) + "2026-12-16 11:00:00,trois,A\n");
  const Result result = RunCli({"--separator=,", "records", "--where=groupe=A", "--loss=1", name});
  EXPECT_EQ(result.code, 0);
  // The 1200 s call lies whole within 23:15 to 00:15: 1200 / 3600 = 0,333. The constant hour
  // averages one clock hour over both days: (0 + 600) / 2 = 300 s, 0,083. The busiest hours of the
  // two days are 0,333 and 0,167, mean 0,250. By the Erlang B formula 0,333 erlang loses about 4 %
  // on two lines and 0,4 % on three, hence three lines at 1 %; 0,083 erlang needs two.
  EXPECT_EQ(result.out,
            "période : du 2026-12-16 09:00 au 2026-12-17 01:00\n"
            "occupation : start + duration\n"
            "enregistrements lus : 7\n"
            "enregistrements retenus : 5\n"
            "écartés par --where : 1\n"
            "refusés : 1\n"
            "refusés, durée illisible : 1\n"
            "heure chargée : de 2026-12-16 23:15 à 00:15\n"
            "trafic de l'heure chargée : 0,333 erlang\n"
            "appels simultanés au plus dans l'heure chargée : 1\n"
            "jours couverts : 2\n"
            "heure chargée constante : de 00:00 à 01:00\n"
            "trafic moyen de l'heure chargée constante : 0,083 erlang\n"
            "jours les plus chargés retenus : 2\n"
            "moyenne de leurs heures chargées : 0,250 erlang\n"
            "lignes à 1 % pour l'heure chargée : 3\n"
            "lignes à 1 % pour l'heure chargée constante : 2\n"
            "lignes à 1 % pour la moyenne des jours les plus chargés : 3\n"
            // 600 s from 23:00 to midnight of the day's 991 s; the 17th only
            // holds the end of a call of the 16th.
            "part de l'heure chargée dans le trafic du jour : 60,5 % le 2026-12-16\n");
  // A refused row is reported with its file, line and column, while the exit code above stays 0.
  EXPECT_EQ(result.err,
            "lignomat-cli : " + name +
                ", ligne 8, colonne « duration » : durée illisible « trois » (formes lues : secondes, "
                "mm:ss, h:mm:ss)\n");
  // With --strict the same unreadable row makes the run fail.
  EXPECT_EQ(RunCli({"records", "--strict", "--where=groupe=A", name}).code, kExitRefused);
}

TEST_F(Records, SeveralFilesAndStandardInputAreOneSet) {
  // The three inputs differ in delimiter, column names, line ends and compression, and the last
  // comes through "-", standard input. Together they make 1800 + 1800 + 900 = 4500 s within 09:00:
  // 1.250 erlang. The two at once are the calls of 09:30 and 09:45, which come from different
  // inputs, so the figure is right only if the inputs are measured as one set.
  const std::string first = Write("a.csv", "start,duration\n2026-12-16 09:00:00,1800\n");
  const std::string second = Write("b.tsv.gz", "début\tdurée\n2026-12-16 09:30:00\t1800\n");
  const Result result = RunCli({"--separator=.", "records", "--hourly", first, second, "-"},
                               "calldate;billsec\r\n2026-12-16 09:45:00;900\r\n");
  EXPECT_EQ(result.out, "heure\tappels\terlang\tsimultanés max\n2026-12-16 09:00\t3\t1.250\t2\n");
}

// A compressed file cut short is a read error, not a shorter set of calls.
TEST_F(Records, ATruncatedGzipFileIsAReadError) {
  const std::string whole = Write("entier.csv.gz", Text(',', "\n", false));
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // A gzip member ends with an 8-byte trailer, so dropping 12 bytes takes the trailer and the last
  // 4 bytes of compressed data. The .bin ending makes Write store the bytes as they are; under .gz
  // it would compress them again into a sound file.
  const std::string cut = Write("coupe.csv.bin", bytes.substr(0, bytes.size() - 12));
  fs::rename(cut, folder_ / "coupe.csv.gz");
  const Result result = RunCli({"records", (folder_ / "coupe.csv.gz").string()});
  EXPECT_EQ(result.code, kExitIoError);
  EXPECT_TRUE(result.err.starts_with("lignomat-cli : erreur de lecture de " +
                                     (folder_ / "coupe.csv.gz").string() + " (gzip) : "))
      << result.err;
  // Rows decompressed before the break must not lead to a partial answer.
  EXPECT_EQ(result.out, "");
}

// gzip writes a file appended to another as a second member: one set of
// calls; a file named .gz that holds plain text is read as it is; damaged
// data is said, not read.
TEST_F(Records, GzipFilesAreReadAsGzipReadsThem) {
  const std::string first = Write("a.csv.gz", "start,duration\n2026-12-16 09:00:00,1800\n");
  // Has no header of its own: it continues the first file's table once the two are joined.
  const std::string second = Write("b.csv.gz", "2026-12-16 09:10:00,600\n");
  std::ifstream in(second, std::ios::binary);
  // Appends the compressed bytes, not the text. The stream is a temporary, so they are flushed and
  // the file closed before RunCli opens it.
  std::ofstream(first, std::ios::binary | std::ios::app) << in.rdbuf();
  const std::string plain =
      Write("clair.csv.bin", "start,duration\n2026-12-16 09:00:00,1800\n2026-12-16 09:10:00,600\n");
  fs::rename(plain, folder_ / "clair.csv.gz");
  // Both files hold the same two calls: 1800 + 600 = 2400 s, 0.667 erlang, and 09:10 falls within
  // the first call, so two at once. Losing the second member would give one call and 0.500.
  for (const std::string& file : {first, (folder_ / "clair.csv.gz").string()}) {
    EXPECT_EQ(RunCli({"--separator=.", "records", "--hourly", file}).out,
              "heure\tappels\terlang\tsimultanés max\n2026-12-16 09:00\t2\t0.667\t2\n")
        << file;
  }
  std::ifstream whole(first, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(whole), {}};
  // XOR with a nonzero value always changes the byte, whatever it was. The length stays the same,
  // so this is damage and not the truncation tested above.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
  const std::string damaged = Write("abime.csv.bin", bytes);
  fs::rename(damaged, folder_ / "abime.csv.gz");
  const Result refused = RunCli({"records", (folder_ / "abime.csv.gz").string()});
  EXPECT_EQ(refused.code, kExitIoError);
  EXPECT_EQ(refused.err, "lignomat-cli : erreur de lecture de " + (folder_ / "abime.csv.gz").string() +
                             " (gzip) : données gzip endommagées\n");
}

TEST_F(Records, WhatStopsTheRunIsSaid) {
  const std::string empty = Write("vide.csv", "");
  const std::string headerOnly = Write("entete.csv", "start,duration\n");
  const std::string asterisk = Write("cdr.csv", "start,duration,durée\n2026-12-16 09:00:00,70,60\n");
  // Each case gives the whole of standard error, so an additional message fails it too. Two of
  // them name a column with --duration=durée to get past the ambiguity of the third case and reach
  // the error they are about.
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"records", empty}, kExitRefused, "lignomat-cli : " + empty + " : vide, sans ligne d'en-tête\n"},
      {{"records", headerOnly},
       kExitRefused,
       "lignomat-cli : aucun appel retenu dans " + headerOnly + " : rien à mesurer\n"},
      {{"records", asterisk},
       kExitUsage,
       "lignomat-cli : " + asterisk +
           " : plusieurs colonnes de durée ou de fin possibles (duration, durée) ; choisissez avec "
           "--duration=COL ou --end=COL ; colonnes de l'en-tête : « start », « duration », « durée »\n"},
      {{"records", "--duration=durée", (folder_ / "absent.csv").string()},
       kExitIoError,
       "lignomat-cli : impossible d'ouvrir " + (folder_ / "absent.csv").string() +
           " : No such file or directory\n"},
      {{"records", "--duration=durée", "--loss=100", asterisk},
       kExitRefused,
       "lignomat-cli : « 100 » : perte hors limites : de 0.001 à 99.99 %\n"},
  };
  for (const auto& test : cases) {
    const Result result = RunCli(test.args);
    EXPECT_EQ(result.code, test.code) << test.args.back();
    EXPECT_EQ(result.err, test.err);
  }
  // For these mistakes in the command line only the exit code and the closing pointer to the help
  // are checked; the wording before it may change freely.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"records"},
                                             {"records", "--hourly"},
                                             {"records", "--duration=a", "--end=b", asterisk},
                                             {"records", "--delimiter=|", asterisk},
                                             {"records", "--where=groupe", asterisk},
                                             {"records", "--max-duration=0", asterisk},
                                             {"records", "--bavard", asterisk}}) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.code, kExitUsage) << args.back();
    EXPECT_TRUE(result.err.ends_with("\nAide : lignomat-cli records --help\n")) << result.err;
  }
}

// Folder of the sample exports, from a macro the build has to define as a string. Tests read there
// and write their own variants through Write.
const fs::path kExports = LIGNOMAT_PBX_EXAMPLES;

// Each PBX's export as it comes, recognised without --format (or with it
// where the file cannot show it), its hourly table worked out by hand:
//   asterisk   09:00 five legs: 120 + 20 + 300 + 25 (unanswered, ringing) +
//              300 of 600 s = 765 s, the transfer's legs overlapping (2 at
//              once); 10:00 the rest of that call and one of 120 s: 420 s.
//   freeswitch 14:00 600 + 20 (cancelled) + 600 of 1200 s = 1220 s, 2 at
//              once; 15:00 the rest, and 2 s busy: 602 s.
//   3cx        08:00 126 + 40 (unanswered) + 600 of 1800 s = 766 s; 09:00
//              the rest: 1200 s.
//   cucm       in UTC: 21:05:00 ringing 15 s, 21:05:42 49 s, 21:30–22:00
//              1800 s: 1864 s; 22:10–22:20 600 s (in Chicago, TimeZones).
//   ipoffice   ring time plus connected time: 11:00 250 + 15 + 120 of 300 s
//              = 385 s, 2 at once; 12:00 180 s.
//   3cx report ringing plus talking: 10:00 300 + 25 (unanswered) + 600 of
//              1200 s = 925 s; 11:00 the rest and 120 s: 720 s.
//   grandstream each Session once: 09:00 300 + 30 + 1800 of 2400 s
//              = 2130 s; 10:00 the rest, 600 s.
TEST_F(Records, EachPbxExportAsItComes) {
  // The hourly figures are the seconds worked out above divided by 3600: for asterisk 765 / 3600 =
  // 0.213 and 420 / 3600 = 0.117. An hour may show 0 calls with traffic, as 3cx at 09:00, where
  // 1200 s remain of a call begun at 08:00.
  const struct {
    const char* file;
    std::vector<std::string> options;
    const char* format;
    const char* hourly;
  } cases[] = {
      {"asterisk-Master.csv",
       {},
       "format : asterisk (Master.csv, sans en-tête) ; occupation : start + duration\n",
       "2026-12-15 09:00\t5\t0.213\t2\n2026-12-15 10:00\t1\t0.117\t1\n"},
      {"freeswitch-Master.csv",
       {},
       "format : freeswitch (mod_cdr_csv, sans en-tête) ; occupation : start_stamp + duration\n",
       "2026-12-15 14:00\t3\t0.339\t2\n2026-12-15 15:00\t1\t0.167\t1\n"},
      {"3cx-cdr.log",
       {},
       "format : 3cx (journal CDR, sans en-tête) ; occupation : de time-start à time-end\n",
       "2017-07-01 08:00\t3\t0.213\t1\n2017-07-01 09:00\t0\t0.333\t1\n"},
      {"cucm-cdr.csv",
       {"--timezone=America/Chicago"},
       "format : cucm (fichier CDR, en-tête) ; occupation : de dateTimeOrigination à dateTimeDisconnect\n",
       "2018-11-05 15:00\t3\t0.518\t1\n2018-11-05 16:00\t1\t0.167\t1\n"},
      {"ipoffice-smdr.csv",
       {},
       "format : ipoffice (SMDR, en-tête) ; occupation : Call Start + Ring Time + Connected Time\n",
       "2026-12-15 11:00\t3\t0.107\t2\n2026-12-15 12:00\t0\t0.050\t1\n"},
      {"ipoffice-smdr-sans-entete.csv",
       {"--format=ipoffice"},
       "format : ipoffice (SMDR, sans en-tête) ; occupation : Call Start + Ring Time + Connected Time\n",
       "2026-12-15 11:00\t3\t0.107\t2\n2026-12-15 12:00\t0\t0.050\t1\n"},
      {"3cx-rapport-appels.csv",
       {},
       "format : 3cx (rapport d'appels, en-tête) ; occupation : Call Time + Ringing + Talking\n",
       "2026-09-22 10:00\t3\t0.257\t1\n2026-09-22 11:00\t1\t0.200\t1\n"},
      {"grandstream-cdr.csv",
       {"--merge=Session"},
       "format : grandstream (export des CDR, en-tête) ; occupation : de Start Time à End Time\n",
       "2026-09-22 09:00\t3\t0.592\t1\n2026-09-22 10:00\t0\t0.167\t1\n"},
  };
  for (const auto& test : cases) {
    std::vector<std::string> args{"--separator=.", "records"};
    args.insert(args.end(), test.options.begin(), test.options.end());
    args.push_back((kExports / test.file).string());
    const Result summary = RunCli(args);
    EXPECT_EQ(summary.code, 0) << test.file << summary.err;
    EXPECT_NE(summary.out.find(test.format), std::string::npos) << summary.out;
    // With no refused row, a format can't pass by being recognised and then losing some of its
    // records.
    EXPECT_NE(summary.out.find("refusés : 0\n"), std::string::npos) << summary.out;
    // Position 2 is just after "--separator=." and "records", so --hourly goes to the subcommand
    // and the other options and the file keep their order.
    args.insert(args.begin() + 2, "--hourly");
    EXPECT_EQ(RunCli(args).out, std::string("heure\tappels\terlang\tsimultanés max\n") + test.hourly)
        << test.file;
  }
}

// Files of different exports in one run: each recognised on its own, in
// either order.
TEST_F(Records, EachFileItsOwnFormat) {
  const std::string asterisk = (kExports / "asterisk-Master.csv").string();
  const std::string freeswitch = (kExports / "freeswitch-Master.csv").string();
  const Result both = RunCli({"--separator=.", "records", asterisk, freeswitch});
  // Asterisk brings 6 records and freeswitch 4. Merging by linkedid leaves 4 of the 6, as
  // OneCallCountedOnce shows, so 4 + 4 = 8 distinct values for 10 records.
  EXPECT_EQ(
      both.err,
      "lignomat-cli : attention : 10 enregistrements pour 8 valeurs de linkedid ou uuid : --merge sur la "
      "colonne de chaque fichier, lu à part, compte chaque appel une fois\n");
  EXPECT_NE(both.out.find("format : asterisk (Master.csv, sans en-tête) ; occupation : start + duration\n"
                          "format : freeswitch (mod_cdr_csv, sans en-tête) ; occupation : start_stamp + "
                          "duration\nenregistrements lus : 10\nenregistrements retenus : 10\n"),
            std::string::npos)
      << both.out;
  // Compares the whole summary, so the lines that name the formats must also come in an order that
  // doesn't depend on the arguments.
  EXPECT_EQ(RunCli({"--separator=.", "records", freeswitch, asterisk}).out, both.out);
}

// One call counted once: the legs of a transferred call by linkedid, the
// rows of one trunk channel by channel.
TEST_F(Records, OneCallCountedOnce) {
  const std::string file = (kExports / "asterisk-Master.csv").string();
  // The 09:00 hour falls from five legs to three calls, and from 765 s to about 745 s, since
  // seconds during which two legs of one call overlap count once. That also takes the maximum at
  // once from 2 to 1.
  EXPECT_EQ(RunCli({"--separator=.", "records", "--hourly", "--merge=linkedid", file}).out,
            "heure\tappels\terlang\tsimultanés max\n2026-12-15 09:00\t3\t0.207\t1\n2026-12-15 "
            "10:00\t1\t0.117\t1\n");
  const Result trunk =
      RunCli({"--separator=.", "records", "--where=channel=PJSIP/trunk-*", "--merge=channel", file});
  // The filter comes before the merge: of 6 records, 3 match the pattern and 3 are left out, then
  // the 3 kept become 2 calls.
  EXPECT_NE(
      trunk.out.find("enregistrements retenus : 3\nappels après --merge : 2\nécartés par --where : 3\n"),
      std::string::npos)
      << trunk.out;
  EXPECT_NE(trunk.out.find("trafic de l'heure chargée : 0.124 erlang\n"), std::string::npos);
}

// Any file, its rows shuffled and split in two files in either order: the
// same bytes. The first row as written is a leg that never connected.
TEST_F(Records, TheAnswerNeverDependsOnTheOrderOfRows) {
  std::ifstream in(kExports / "cucm-cdr.csv", std::ios::binary);
  std::vector<std::string> lines;
  // getline removes the line feed and this puts it back, also on a last line that had none;
  // otherwise two rows could run together once shuffled.
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  // The first two lines of this export are not calls. They stay at the top of both halves, outside
  // the shuffle.
  const std::string header = lines[0] + lines[1];
  std::vector<std::string> rows(lines.begin() + 2, lines.end());
  // Adds a copy of the first row whose time 1541451900, 21:05:00 UTC, is set to 0. The 12
  // characters replaced are the ten digits and both commas. If the sample no longer held that
  // value, find would return npos and replace would throw.
  rows.push_back(std::string(rows[0]).replace(rows[0].find(",1541451900,"), 12, ",0,"));
  // A fixed seed, so that a failing trial can be run again with the same library.
  std::mt19937 random(11);
  std::string expected;
  for (int trial = 0; trial < 12; ++trial) {
    std::shuffle(rows.begin(), rows.end(), random);
    // The cut moves on by one row per trial. At 0 the first file holds nothing but the header,
    // which is accepted as long as the other one has calls.
    const std::size_t cut = static_cast<std::size_t>(trial) % rows.size();
    std::string first = header, second = header;
    for (std::size_t i = 0; i < rows.size(); ++i) (i < cut ? first : second) += rows[i];
    const std::string number = std::to_string(trial);
    const std::string a = Write("premier-" + number + ".csv", first);
    const std::string b = Write("second-" + number + ".csv", second);
    const Result result =
        RunCli({"records", "--timezone=UTC", "--loss=1", trial % 2 ? a : b, trial % 2 ? b : a});
    EXPECT_EQ(result.code, 0) << result.err;
    // The first trial is the reference for the others; the checks after the loop make sure it
    // isn't merely the same wrong answer each time.
    if (trial == 0) expected = result.out;
    EXPECT_EQ(result.out, expected) << trial;
  }
  EXPECT_NE(expected.find("écartés sans heure (appel jamais établi) : 1\n"), std::string::npos) << expected;
  EXPECT_NE(expected.find("période : du 2018-11-05 21:00 au 2018-11-05 23:00\n"), std::string::npos)
      << expected;
  // The two rows of the report: a time of 0 is no time, not 1970.
  const Result two =
      RunCli({"--separator=.", "records", "--timezone=UTC", "-"}, "start,duration\n0,0\n1541451942,49\n");
  EXPECT_EQ(two.code, 0);
  // Only the 49 s call counts: 49 / 3600 = 0.014. Read as 1970, the 0 would lie 48 years before
  // it, a span of the kind BeyondTheBoundNoPartialAnswer expects to be refused.
  EXPECT_NE(two.out.find("trafic de l'heure chargée : 0.014 erlang\n"), std::string::npos) << two.out;
}

// TZ set as a user's shell sets it, for one scope.
class ScopedTz {
 public:
  // Copies the old value before setting the new one, because the pointer from getenv may no longer
  // be valid once the environment changes.
  explicit ScopedTz(const char* value) {
    if (const char* previous = std::getenv("TZ")) saved_ = previous;
    Set(value);
  }
  // Restores the earlier value, or removes TZ if there was none, so later tests see the computer's
  // own zone again.
  ~ScopedTz() { Set(saved_ ? saved_->c_str() : nullptr); }
  // A copy would restore TZ a second time, at the end of its own scope, so copying is ruled out.
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  // Null means remove the variable. On Windows, _putenv_s does that when given an empty string.
  static void Set(const char* value) {
#ifdef _WIN32
    _putenv_s("TZ", value ? value : "");
#else
    value ? setenv("TZ", value, 1) : unsetenv("TZ");
#endif
  }
  // Empty when TZ was not set, which on POSIX differs from TZ set to an empty string.
  std::optional<std::string> saved_;
};

// Instants (Unix times, "Z", offsets) in the zone asked for, or the
// computer's (TZ); through a daylight-saving change, the hour repeated holds
// both passes (so its two calls at 02:30 are at once). Wall-clock times stay
// as written. A site in Texas, after the change of November 4.
TEST_F(Records, TimeZones) {
  const std::string text =
      "start,duration\n"
      "2026-10-25T00:30:00Z,600\n"      // 02:30 summer time in Paris
      "1792891800,600\n"                // 2026-10-25 01:30 UTC: 02:30 winter time
      "2026-10-25T03:30:00+01:00,60\n"  // 03:30 in Paris
      "2026-10-25 05:00:00,60\n";       // as written
  // Both calls at 02:30 fall in the row 02:00: 600 + 600 = 1200 s, 0.333 erlang, though an hour of
  // real time separates them. The hour 04:00 has no call and is still listed.
  const char* paris =
      "heure\tappels\terlang\tsimultanés max\n2026-10-25 02:00\t2\t0.333\t2\n2026-10-25 03:00\t1\t0.017\t1\n"
      "2026-10-25 04:00\t0\t0.000\t0\n2026-10-25 05:00\t1\t0.017\t1\n";
  EXPECT_EQ(RunCli({"--separator=.", "records", "--hourly", "--timezone=Europe/Paris", "-"}, text).out,
            paris);
  {
    // No --timezone here: the zone comes from TZ alone, and the inner scope puts TZ back before
    // the runs that follow.
    const ScopedTz tz("Europe/Paris");
    EXPECT_EQ(RunCli({"--separator=.", "records", "--hourly", "-"}, text).out, paris);
  }
  const Result utc = RunCli({"--separator=.", "records", "--timezone=UTC", "-"}, text);
  // In UTC the instants are 00:30, 01:30 and 02:30, while the wall-clock row stays at 05:00, hence
  // a period from 00:00 to 06:00.
  EXPECT_NE(utc.out.find("période : du 2026-10-25 00:00 au 2026-10-25 06:00\noccupation : start + duration\n"
                         "fuseau horaire des heures UTC : UTC\n"),
            std::string::npos)
      << utc.out;
  EXPECT_EQ(RunCli({"--separator=.", "records", "--hourly", "--timezone=America/Chicago",
                    (kExports / "cucm-cdr.csv").string()})
                .out,
            "heure\tappels\terlang\tsimultanés max\n2018-11-05 15:00\t3\t0.518\t1\n2018-11-05 "
            "16:00\t1\t0.167\t1\n");
  const Result zone = RunCli({"records", "--timezone=Europe/Lyon", "-"}, text);
  EXPECT_EQ(zone.code, kExitUsage);
  EXPECT_EQ(zone.err,
            "lignomat-cli : fuseau horaire inconnu « Europe/Lyon » : un nom de la base IANA, comme "
            "Europe/Paris, America/Chicago ou UTC\n");
}

TEST_F(Records, DatesInEitherOrder) {
  // 12/13/2021 can only be month first, and that settles the order for the whole file: 03/09 on
  // the row before it becomes March 9. The second file has nothing to settle it, so it is read day
  // first, September 3, and the summary says so.
  const std::string us = Write("us.csv", "start,duration\n03/09/2021 10:00,60\n12/13/2021 10:00,60\n");
  const std::string open = Write("ouvert.csv", "start,duration\n03/09/2021 10:00,60\n");
  const Result shown = RunCli({"records", "--hourly", us});
  EXPECT_TRUE(shown.out.starts_with("heure\tappels\terlang\tsimultanés max\n2021-03-09 10:00\t1\t"))
      << shown.out;
  const Result left = RunCli({"records", open});
  EXPECT_NE(left.out.find("ordre des dates : jour/mois (le fichier ne le tranche pas ; --date-order=mdy pour "
                          "mois/jour)\n"),
            std::string::npos);
  EXPECT_NE(left.out.find("période : du 2021-09-03 10:00"), std::string::npos);
  EXPECT_NE(RunCli({"records", "--date-order=mdy", open}).out.find("période : du 2021-03-09 10:00"),
            std::string::npos);
  const Result forced = RunCli({"records", "--date-order=dmy", us});
  EXPECT_EQ(forced.err,
            "lignomat-cli : " + us +
                ", ligne 3, colonne « start » : heure de début illisible « 12/13/2021 10:00 » (formes "
                "lues : AAAA-MM-JJ HH:MM[:SS], AAAA/MM/JJ HH:MM[:SS], JJ/MM/AAAA HH:MM[:SS], temps Unix)\n");
}

TEST_F(Records, WhatAFileWithoutHeaderNeeds) {
  const std::string bare = Write("nu.csv", "2026-12-16 09:00:00,600,A\n2026-12-16 09:30:00,600,B\n");
  const Result refused = RunCli({"records", bare});
  EXPECT_EQ(refused.code, kExitUsage);
  // The list of formats comes from the library, so a format added there doesn't break this text.
  // The message quotes the first line and suggests a start column, numbered from 1.
  EXPECT_EQ(refused.err,
            "lignomat-cli : " + bare +
                " : pas de ligne d'en-tête, et aucun format connu ne correspond à la première ligne "
                "(« 2026-12-16 09:00:00,600,A ») ; choisissez le format avec --format=NOM (" +
                records::FormatNames() +
                "), nommez les colonnes avec --columns=NOM,NOM,… ou donnez leurs numéros (--start=N avec "
                "--duration=N ou --end=N) ; la colonne 1 porte une date, peut-être le début : --start=1\n");
  // Two ways to describe the same file: names for its columns, or their numbers, also in --where.
  // Both keep only group A: 600 s, 0.167 erlang.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--columns=début,durée,groupe", "--where=groupe=A"},
        std::vector<std::string>{"--start=1", "--duration=2", "--where=3!=B"}}) {
    std::vector<std::string> full{"--separator=.", "records", "--hourly"};
    full.insert(full.end(), args.begin(), args.end());
    full.push_back(bare);
    EXPECT_EQ(RunCli(full).out, "heure\tappels\terlang\tsimultanés max\n2026-12-16 09:00\t1\t0.167\t1\n")
        << args[0];
  }
  for (const char* option : {"--format=avaya", "--date-order=jma", "--where==x"}) {
    const Result result = RunCli({"records", option, bare});
    EXPECT_EQ(result.code, kExitUsage) << option;
  }
  // The file alone would also end in kExitUsage for want of a header, so the message is compared
  // to show that the unknown zone is what gets reported.
  const Result zone = RunCli({"records", "--timezone=Europe/Lyon", bare});
  EXPECT_EQ(zone.code, kExitUsage);
  EXPECT_EQ(zone.err,
            "lignomat-cli : fuseau horaire inconnu « Europe/Lyon » : un nom de la base IANA, comme "
            "Europe/Paris, America/Chicago ou UTC\n");
}

// --explain tells how a file was read: after the summary, or on standard
// error beside the hourly table. A spreadsheet's re-save: lone CRs, years
// of two digits, no seconds.
TEST_F(Records, HowAFileWasReadIsExplained) {
  const std::string file = (fs::path(LIGNOMAT_RECORDS_DATA) / "tableur-mac.csv").string();
  // Five dates settle the day-first order, yet only three rows are shown as examples: the order is
  // judged on more of the file than what is printed.
  const std::string explanation =
      "comment chaque fichier a été lu :\n" + file +
      " :\n"
      "  séparateur « , » ; fins de ligne : CR seul\n"
      "  première ligne : en-tête de 6 colonnes\n"
      "  format : asterisk (table CDR) : reconnu à son en-tête (calldate, duration, billsec)\n"
      "  colonnes : début « calldate » (colonne 1) ; durée « duration » (colonne 4)\n"
      "  ordre des dates : jour/mois : 5 dates ne se lisent que jour d'abord\n"
      "  ligne 2 : du 2017-08-24 09:32:00 au 2017-08-24 09:32:20 (20 s)\n"
      "  ligne 3 : du 2017-08-24 09:28:00 au 2017-08-24 09:33:31 (331 s)\n"
      "  ligne 4 : du 2017-08-24 09:49:00 au 2017-08-24 09:50:30 (90 s)\n";
  const Result summary = RunCli({"--separator=.", "records", "--explain", file});
  EXPECT_EQ(summary.code, 0);
  EXPECT_TRUE(summary.out.ends_with("\n" + explanation)) << summary.out;
  EXPECT_NE(summary.out.find("années écrites à deux chiffres : lues 20AA\n"), std::string::npos);
  const Result hourly = RunCli({"--separator=.", "records", "--explain", "--hourly", file});
  EXPECT_TRUE(hourly.out.starts_with("heure\tappels")) << hourly.out;
  // With --hourly the explanation goes to standard error, so that standard output holds the table
  // alone and can be piped to another program.
  EXPECT_EQ(hourly.out.find("comment"), std::string::npos);
  EXPECT_EQ(hourly.err, explanation);
}

// Beyond the hours held, the run stops with its reason and no answer,
// whichever row comes first.
TEST_F(Records, BeyondTheBoundNoPartialAnswer) {
  // The two calls are almost 37 years apart. Both orders are tried because the span only shows at
  // the second row, when the first has already been taken in.
  for (const char* rows : {"1990-01-01 00:00:00,60\n2026-12-16 09:00:00,60\n",
                           "2026-12-16 09:00:00,60\n1990-01-01 00:00:00,60\n"}) {
    const Result result = RunCli({"records", "-"}, std::string("start,duration\n") + rows);
    EXPECT_EQ(result.code, kExitRefused);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("plus de dix ans"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace lignomat::cli
