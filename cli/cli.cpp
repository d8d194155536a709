#include "cli.h"

#include <array>
#include <exception>
#include <istream>
#include <ostream>
#include <string_view>
#include <variant>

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

enum class Status { Ok, Refused, Error };

constexpr std::array<int, 3> kExitCodes{kExitOk, kExitRefused, kExitError};
constexpr std::array<std::string_view, 3> kStatusNames{"ok", "refused", "error"};

int ExitCode(Status status) {
  return kExitCodes[static_cast<std::size_t>(status)];
}

std::string_view StatusName(Status status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

struct Outcome {
  Status status;
  std::string text;  // UTF-8
};

Outcome OutcomeOf(const Information& information) {
  return {Status::Refused, Utf16ToUtf8(information.text)};
}
Outcome OutcomeOf(const FieldText& result) {
  return {Status::Ok, Utf16ToUtf8(result.text)};
}
Outcome OutcomeOf(const std::u16string& result) {
  return {Status::Ok, Utf16ToUtf8(result)};
}
template <class... Answers>
Outcome OutcomeOf(const std::variant<Answers...>& answer) {
  return std::visit([](const auto& alternative) { return OutcomeOf(alternative); }, answer);
}

using Fields = std::array<std::u16string_view, 2>;

// A mode word of the command line and the calculation its two fields go to,
// in argument order.
struct CalculatorMode {
  std::string_view name;
  Outcome (*answer)(const Fields& fields, const TFormatSettings& settings);
};

constexpr std::array<CalculatorMode, 4> kModes{{
    {"traffic",
     [](const Fields& f, const TFormatSettings& s) {
       return OutcomeOf(CalculateTraffic({.EdAppels = f[0], .EdDuree = f[1]}, s));
     }},
    {"lines",
     [](const Fields& f, const TFormatSettings& s) {
       return OutcomeOf(CalculateLinesPanel(LinesMode::Lines, {.TxtErlang = f[0], .TxtBlocking = f[1]}, s));
     }},
    {"loss",
     [](const Fields& f, const TFormatSettings& s) {
       return OutcomeOf(CalculateLinesPanel(LinesMode::Loss, {.TxtErlang = f[0], .TxtLines = f[1]}, s));
     }},
    {"erlang",
     [](const Fields& f, const TFormatSettings& s) {
       return OutcomeOf(CalculateLinesPanel(LinesMode::Erlang, {.TxtBlocking = f[1], .TxtLines = f[0]}, s));
     }},
}};

const CalculatorMode* FindMode(std::string_view name) {
  for (const CalculatorMode& mode : kModes) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

// The answer to two field texts; a floating-point failure is the error
// report's text.
Outcome RunCase(const CalculatorMode& mode, std::string_view first, std::string_view second,
                const TFormatSettings& settings) {
  const std::u16string firstText = Utf8ToUtf16(first);
  const std::u16string secondText = Utf8ToUtf16(second);
  try {
    return mode.answer({firstText, secondText}, settings);
  } catch (const std::exception& failure) {
    return {Status::Error, Utf16ToUtf8(ErrorReportText(FailureMessage(failure)))};
  }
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
    const CalculatorMode* mode = FindMode(part(0));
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
  const CalculatorMode* mode = FindMode(positional[0]);
  if (mode == nullptr) return UsageError(err, "mode inconnu " + std::string(positional[0]));
  if (positional.size() != 3) return UsageError(err, "le mode attend exactement deux champs");

  const Outcome outcome = RunCase(*mode, positional[1], positional[2], settings);
  (outcome.status == Status::Ok ? out : err) << outcome.text << '\n';
  return ExitCode(outcome.status);
}

}  // namespace lignomat::cli
