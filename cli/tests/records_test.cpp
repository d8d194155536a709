// SPDX-License-Identifier: GPL-3.0-or-later
// lignomat-cli records, on files written by the test.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_cli.h"

namespace lignomat::cli {
namespace {

namespace fs = std::filesystem;

class Records : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("lignomat-records-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    if (name.ends_with(".gz")) {
      gzFile file = gzopen(path.string().c_str(), "wb");
      gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
      gzclose(file);
    } else {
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

std::string Text(char delimiter, const std::string& lineEnd, bool byteOrderMark) {
  std::string text = byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const auto& row : kRows) {
    for (std::size_t i = 0; i < row.size(); ++i) text += (i ? std::string(1, delimiter) : "") + row[i];
    text += lineEnd;
  }
  return text;
}

constexpr char kHourly[] =
    "heure\tappels\terlang\tsimultanés max\n"
    "2026-12-16 09:00\t3\t0,050\t2\n"
    "2026-12-16 10:00\t1\t0,059\t2\n";

TEST_F(Records, TheSameAnswerWhateverTheFileLooksLike) {
  int variant = 0;
  for (char delimiter : {',', ';', '\t'}) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
      for (bool mark : {false, true}) {
        for (const char* suffix : {".csv", ".csv.gz"}) {
          const std::string name =
              Write("appels" + std::to_string(variant++) + suffix, Text(delimiter, lineEnd, mark));
          const Result result = RunCli({"--separator=,", "records", "--hourly", "--where=groupe=A", name});
          EXPECT_EQ(result.code, 0) << name << result.err;
          EXPECT_TRUE(result.out.starts_with(kHourly)) << name << "\n" << result.out;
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
  EXPECT_EQ(result.out,
            "période : du 2026-12-16 09:00 au 2026-12-17 01:00\n"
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
            "lignes à 1 % pour la moyenne des jours les plus chargés : 3\n");
  EXPECT_EQ(result.err, "lignomat-cli : " + name + ", ligne 8, colonne « duration » : durée illisible\n");
  EXPECT_EQ(RunCli({"records", "--strict", "--where=groupe=A", name}).code, kExitRefused);
}

TEST_F(Records, SeveralFilesAndStandardInputAreOneSet) {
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
  const std::string cut = Write("coupe.csv.bin", bytes.substr(0, bytes.size() - 12));
  fs::rename(cut, folder_ / "coupe.csv.gz");
  const Result result = RunCli({"records", (folder_ / "coupe.csv.gz").string()});
  EXPECT_EQ(result.code, kExitIoError);
  EXPECT_TRUE(result.err.starts_with("lignomat-cli : erreur de lecture de " +
                                     (folder_ / "coupe.csv.gz").string() + " (gzip) : "))
      << result.err;
  EXPECT_EQ(result.out, "");
}

TEST_F(Records, WhatStopsTheRunIsSaid) {
  const std::string empty = Write("vide.csv", "");
  const std::string headerOnly = Write("entete.csv", "start,duration\n");
  const std::string asterisk = Write("cdr.csv", "calldate,duration,billsec\n2026-12-16 09:00:00,70,60\n");
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"records", empty}, kExitRefused, "lignomat-cli : " + empty + " : vide, sans ligne d'en-tête\n"},
      {{"records", headerOnly}, kExitRefused, "lignomat-cli : aucun appel retenu : rien à mesurer\n"},
      {{"records", asterisk},
       kExitUsage,
       "lignomat-cli : " + asterisk +
           " : plusieurs colonnes de durée ou de fin possibles (duration, billsec) ; choisissez avec "
           "--duration=COL "
           "ou --end=COL ; colonnes de l'en-tête : « calldate », « duration », « billsec »\n"},
      {{"records", "--duration=billsec", (folder_ / "absent.csv").string()},
       kExitIoError,
       "lignomat-cli : impossible d'ouvrir " + (folder_ / "absent.csv").string() +
           " : No such file or directory\n"},
      {{"records", "--duration=billsec", "--loss=100", asterisk},
       kExitRefused,
       "lignomat-cli : « 100 » : perte hors limites : de 0.001 à 99.99 %\n"},
  };
  for (const auto& test : cases) {
    const Result result = RunCli(test.args);
    EXPECT_EQ(result.code, test.code) << test.args.back();
    EXPECT_EQ(result.err, test.err);
  }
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
    EXPECT_NE(result.err.find("Usage : lignomat-cli"), std::string::npos) << args.back();
  }
}

}  // namespace
}  // namespace lignomat::cli
