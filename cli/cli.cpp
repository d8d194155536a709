#include "cli.h"

#include <array>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "calc/calculator_view.h"
#include "calc/lines_panel.h"
#include "calc/traffic.h"
#include "numtext/exceptions.h"
#include "numtext/utf.h"

namespace lignomat::cli {

namespace {

constexpr char kUsage[] =
    "Usage : lignomat-cli [--separator=C] MODE CHAMP1 CHAMP2\n"
    "        lignomat-cli [--separator=C] --batch\n"
    "\n"
    "Modes :\n"
    "  traffic APPELS DUREE   trafic en erlang de APPELS appels par heure d'une durée\n"
    "                         moyenne de DUREE secondes\n"
    "  lines ERLANG PERTE     nombre de lignes pour ERLANG erlang à PERTE % de perte au plus\n"
    "  loss ERLANG LIGNES     % de perte de LIGNES lignes pour ERLANG erlang\n"
    "  erlang LIGNES PERTE    trafic en erlang que LIGNES lignes écoulent sous PERTE % de perte\n"
    "\n"
    "Options :\n"
    "  --separator=C  séparateur décimal (un caractère) ; par défaut celui de\n"
    "                 vos paramètres régionaux\n"
    "  --batch        lit les cas sur l'entrée standard, un par ligne :\n"
    "                 MODE<TAB>CHAMP1<TAB>CHAMP2 ; écrit pour chacun\n"
    "                 MODE<TAB>CHAMP1<TAB>CHAMP2<TAB>ÉTAT<TAB>TEXTE\n"
    "                 (ÉTAT : ok, refused, error ou invalid)\n"
    "  --help         affiche cette aide\n"
    "\n"
    "Codes de sortie : 0 résultat, 1 saisie refusée, 2 erreur de calcul,\n"
    "64 utilisation incorrecte.\n";

// The fields the two arguments go into, in argument order; the answer is
// the text the calculation writes.
struct ModeSpec {
  std::string_view name;
  std::array<Field, 2> fields;
  Radio radio;
  void (*calculate)(CalculatorView&, const TFormatSettings&);
};

// clang-format off
constexpr std::array<ModeSpec, 4> kModes{{
    {"traffic", {Field::EdAppels, Field::EdDuree},      Radio::RadioLines,    CalculateTraffic},
    {"lines",   {Field::TxtErlang, Field::TxtBlocking}, Radio::RadioLines,    CalculateLinesPanel},
    {"loss",    {Field::TxtErlang, Field::TxtLines},    Radio::RadioBlocking, CalculateLinesPanel},
    {"erlang",  {Field::TxtLines, Field::TxtBlocking},  Radio::RadioErlang,   CalculateLinesPanel},
}};
// clang-format on

const ModeSpec* FindMode(std::string_view name) {
  for (const ModeSpec& mode : kModes) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

enum class Status { Ok, Refused, Error };

struct Outcome {
  Status status;
  std::string text;  // UTF-8
};

Outcome RunCase(const ModeSpec& mode, std::string_view first, std::string_view second,
                const TFormatSettings& settings) {
  MemoryCalculatorView view;
  view.Check(mode.radio);
  view.SetText(mode.fields[0], Utf8ToUtf16(first));
  view.SetText(mode.fields[1], Utf8ToUtf16(second));
  const std::size_t writesBefore = view.Writes().size();
  try {
    mode.calculate(view, settings);
  } catch (const std::exception& failure) {
    return {Status::Error, Utf16ToUtf8(ErrorReportText(FailureMessage(failure)))};
  }
  if (!view.Informations().empty()) return {Status::Refused, Utf16ToUtf8(view.Informations().front())};
  // Otherwise the calculation wrote its result (the traffic also copies it
  // into a second field: the same text).
  if (view.Writes().size() == writesBefore) return {Status::Error, "aucun résultat"};
  return {Status::Ok, Utf16ToUtf8(view.Text(view.Writes().back()))};
}

int ExitCode(Status status) {
  switch (status) {
    case Status::Ok:
      return kExitOk;
    case Status::Refused:
      return kExitRefused;
    case Status::Error:
      return kExitError;
  }
  return kExitError;
}

std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::Refused:
      return "refused";
    case Status::Error:
      return "error";
  }
  return "error";
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

void RunBatch(std::istream& in, std::ostream& out, const TFormatSettings& settings) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto parts = SplitTabs(line);
    auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view{}; };
    out << part(0) << '\t' << part(1) << '\t' << part(2) << '\t';
    const ModeSpec* mode = FindMode(part(0));
    if (parts.size() != 3) {
      out << "invalid\tune ligne doit contenir trois champs séparés par deux tabulations : MODE, CHAMP1, "
             "CHAMP2";
    } else if (mode == nullptr) {
      out << "invalid\tmode inconnu (traffic, lines, loss ou erlang attendu)";
    } else {
      const Outcome outcome = RunCase(*mode, parts[1], parts[2], settings);
      out << StatusName(outcome.status) << '\t' << outcome.text;
    }
    out << '\n';
  }
  out.flush();
}

int UsageError(std::ostream& err, std::string_view problem) {
  err << "lignomat-cli : " << problem << "\n\n" << kUsage;
  return kExitUsage;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const TFormatSettings& defaults) {
  TFormatSettings settings = defaults;
  bool batch = false;
  bool optionsEnded = false;
  std::vector<std::string_view> positional;
  for (const std::string& arg : args) {
    const std::string_view view(arg);
    if (optionsEnded || !view.starts_with("--")) {
      positional.push_back(view);
    } else if (view == "--") {
      optionsEnded = true;
    } else if (view == "--help") {
      out << kUsage;
      return kExitOk;
    } else if (view == "--batch") {
      batch = true;
    } else if (view.starts_with("--separator=")) {
      const std::u16string separator = Utf8ToUtf16(view.substr(std::string_view("--separator=").size()));
      if (separator.size() != 1) return UsageError(err, "le séparateur doit être un seul caractère");
      settings.DecimalSeparator = separator.front();
    } else {
      return UsageError(err, "option inconnue " + arg);
    }
  }

  if (batch) {
    if (!positional.empty()) return UsageError(err, "--batch ne prend pas d'autre argument");
    RunBatch(in, out, settings);
    return kExitOk;
  }
  if (positional.empty()) return UsageError(err, "mode manquant");
  const ModeSpec* mode = FindMode(positional[0]);
  if (mode == nullptr) return UsageError(err, "mode inconnu " + std::string(positional[0]));
  if (positional.size() != 3) return UsageError(err, "le mode attend exactement deux champs");

  const Outcome outcome = RunCase(*mode, positional[1], positional[2], settings);
  (outcome.status == Status::Ok ? out : err) << outcome.text << '\n';
  return ExitCode(outcome.status);
}

}  // namespace lignomat::cli
