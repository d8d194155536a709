// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calculators.h"
#include "lignomat/version.h"
#include "numtext/exceptions.h"
#include "numtext/utf.h"
#include "records/formats.h"
#include "records_mode.h"
#include "tables/argument_text.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::cli {

using tables::ArgumentProblems;
using tables::Model;
using tables::ProblemKind;

namespace {

// The help: the calculator, records, the models and options.
constexpr char kUsageHead[] =
    "Usage : lignomat-cli [OPTIONS] MODE CHAMP1 CHAMP2\n"
    "        lignomat-cli [OPTIONS] table erlang TRAFIC... loss PERTE...\n"
    "        lignomat-cli [OPTIONS] table lines LIGNES... loss PERTE...\n"
    "        lignomat-cli [OPTIONS] --batch\n"
    "        lignomat-cli [OPTIONS] records [OPTIONS DE records] FICHIER...\n"
    "\n"
    "Modes (comme la fenêtre ; en français aussi : trafic, lignes, perte, erlang) :\n"
    "  traffic APPELS DUREE   trafic en erlang de APPELS appels par heure d'une durée\n"
    "                         moyenne de DUREE secondes\n"
    "  lines ERLANG PERTE     nombre de lignes pour ERLANG erlang à PERTE % de perte au plus\n"
    "  loss ERLANG LIGNES     % de perte de LIGNES lignes pour ERLANG erlang\n"
    "  erlang LIGNES PERTE    trafic en erlang que LIGNES lignes écoulent sous PERTE % de perte\n"
    "                         (3 chiffres significatifs, arrondi au plus près)\n"
    "\n"
    "Tables de dimensionnement (TSV), une colonne par PERTE en % (de 0.001 à 99.99) :\n"
    "  table erlang TRAFIC... loss PERTE...\n"
    "                         le plus petit nombre de lignes dont la perte est au plus\n"
    "                         PERTE, pour chaque TRAFIC (de 0.01 à 10000 erlang)\n"
    "  table lines LIGNES... loss PERTE...\n"
    "                         la capacité : le plus grand trafic, au millième d'erlang,\n"
    "                         dont la perte est au plus PERTE, exacte et jamais arrondie\n"
    "                         vers le haut, pour chaque nombre de LIGNES (de 1 à 10000)\n"
    "  TRAFIC et LIGNES : un nombre ou une plage DE:A:PAS dont le PAS divise l'écart ;\n"
    "  en français : table lignes LIGNES... perte PERTE...\n"
    "  Les tables vont au-delà des bornes de la fenêtre (180 erlang, 180 lignes, 0.01 %)\n"
    "  pour les grands faisceaux ; sous 0.01 %, l'Erlang B de la fenêtre s'arrête à son\n"
    "  seuil, et la recherche continue sans lui.\n"
    "\n";

constexpr char kRecordsUsageHead[] =
    "Trafic mesuré sur les tickets d'appels d'un autocommutateur (CSV ou TSV, avec\n"
    "ou sans en-tête ; « .gz » lus par zlib ; « - » : l'entrée standard ; plusieurs\n"
    "fichiers forment un seul ensemble, et l'ordre des lignes ou des fichiers ne\n"
    "change rien) :\n"
    "  records FICHIER...     résumé : période, enregistrements lus, retenus, écartés\n"
    "                         et refusés par motif, heure chargée (60 minutes à partir\n"
    "                         d'un quart d'heure, UIT-T E.500), heure chargée constante,\n"
    "                         moyenne des heures chargées des jours les plus chargés\n"
    "  Options de records (après records) :\n";

// The lines after --format, which the formats' table gives.
constexpr char kRecordsOptions[] =
    "  --columns=NOM,NOM,...  les noms des colonnes d'un fichier sans en-tête\n"
    "  --start=COL, --duration=COL ou --end=COL\n"
    "                 les colonnes : nom ou numéro à partir de 1 ; sinon celles du\n"
    "                 format, ou les noms usuels (start, calldate, date, début,\n"
    "                 start_stamp… ; duration, billsec, durée ; end, fin…)\n"
    "  --where=COL=MOTIF  ne garde que les lignes où COL correspond au MOTIF (« * » :\n"
    "                 n'importe quelle suite, « ? » : un caractère) ; répétée sur une\n"
    "                 même colonne, l'une suffit ; sur des colonnes différentes, toutes\n"
    "  --where=COL!=MOTIF  écarte les lignes où COL correspond au MOTIF\n"
    "  --merge=COL    les lignes de même valeur dans COL forment un seul appel, du\n"
    "                 premier début à la dernière fin (linkedid, channel)\n"
    "  --date-order=dmy|mdy|ymd  l'ordre des dates JJ/MM ou MM/JJ ; sinon celui que\n"
    "                 montre chaque fichier, jour/mois s'il ne le montre pas\n"
    "  --timezone=ZONE  fuseau (Europe/Paris, America/Chicago, UTC…) des heures\n"
    "                 données en UTC (temps Unix, « Z », décalage) ; sinon celui de\n"
    "                 l'ordinateur ; les autres heures restent telles qu'écrites\n"
    "  --delimiter=C  « , », « ; » ou « tab » (sinon reconnu sur la première ligne)\n"
    "  --max-duration=D  appels plus longs refusés (24:00:00 par défaut)\n"
    "  --days=N       jours les plus chargés dont on fait la moyenne (10)\n"
    "  --loss=PCT     ajoute les lignes nécessaires à PCT % de perte pour chaque\n"
    "                 trafic (avec le modèle de --retry ou --sources s'il y en a un)\n"
    "  --hourly       le tableau heure par heure (TSV) au lieu du résumé\n"
    "  --strict       code de sortie 1 dès qu'une ligne est refusée\n";

// The columns a UTF-8 text takes: one per character.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A help entry: the start of its first line, then the words of `text`, on
// lines of 82 columns at most, the following ones indented by 17 spaces.
std::string HelpEntry(std::string line, std::string_view text) {
  constexpr std::size_t kWidth = 82;
  std::string wrapped;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string_view word = rest.substr(0, rest.find(' '));
    rest.remove_prefix(std::min(rest.size(), word.size() + 1));
    if (Columns(line) + 1 + Columns(word) > kWidth) {
      wrapped.append(line).append("\n");
      line = std::string(16, ' ');
    }
    line.append(" ").append(word);
  }
  return wrapped.append(line).append("\n");
}

// The help of records, the formats taken from their table, each with what
// its PBX calls the file (its description up to the first comma).
std::string RecordsUsage() {
  std::string formats = "l'export d'un autocommutateur :";
  const std::span<const records::ExportFormat> all = records::ExportFormats();
  for (const records::ExportFormat& format : all) {
    const std::string_view file = format.source.substr(0, format.source.find(','));
    formats.append(" ").append(format.name).append(" (").append(file).append(")");
    if (&format != &all.back()) formats += ",";
  }
  formats += " ; reconnu sans l'option quand le fichier n'a pas d'en-tête";
  return kRecordsUsageHead + HelpEntry("  --format=NOM  ", formats) + kRecordsOptions;
}

constexpr char kUsageTail[] =
    "\n"
    "Autres modèles de perte (lines, loss, erlang, les tables et --batch) :\n"
    "  --retry=PCT    Erlang B étendu : PCT % des tentatives bloquées sont refaites\n"
    "                 aussitôt (de 0 à 99) ; le trafic donné est le trafic frais\n"
    "  --sources=S    Engset : S sources (appelants, de 1 à 10000) ; le trafic offert\n"
    "                 reste sous S erlang\n"
    "  --detail       loss : un rapport, une grandeur par ligne avec son unité\n"
    "  Sous un modèle, les champs suivent les bornes des tables (trafic de 0.01 à\n"
    "  10000 erlang, lignes de 1 à 10000, perte de 0.001 à 99.99 %) ; loss écrit la\n"
    "  perte en % (par tentative avec rappels, perte d'appels avec Engset) à 3 chiffres\n"
    "  significatifs, erlang la capacité au millième, jamais arrondie vers le haut.\n"
    "\n"
    "Les options se placent avant le mode ; après lui, chaque argument est un champ,\n"
    "tel quel (« -- » termine les options explicitement).\n"
    "\n"
    "Options :\n"
    "  --separator=C  séparateur décimal (un caractère) ; par défaut celui de\n"
    "                 vos paramètres régionaux\n"
    "  --reached      table : ajoute après chaque case la perte atteinte en %\n"
    "                 (3 chiffres significatifs)\n"
    "  --batch        lit les cas sur l'entrée standard, un par ligne d'au plus\n"
    "                 4096 octets : MODE<TAB>CHAMP1<TAB>CHAMP2 ; écrit pour chacun\n"
    "                 MODE<TAB>CHAMP1<TAB>CHAMP2<TAB>ÉTAT<TAB>TEXTE\n"
    "                 (ÉTAT : ok, refused, error ou invalid)\n"
    "  --version      affiche le nom, la version et la licence du programme\n"
    "  --help         affiche cette aide\n"
    "\n"
    "Exemples :\n"
    "  lignomat-cli lines 6 1\n"
    "  lignomat-cli --separator=. table erlang 1:30:1 loss 0.1 0.5 1 2 5\n"
    "  lignomat-cli --separator=, table erlang 1:30:0,5 loss 1\n"
    "  lignomat-cli --separator=, --reached table lines 10:500:10 loss 0,1 1 2\n"
    "  lignomat-cli --retry=50 lines 6 1\n"
    "  lignomat-cli --sources=20 --detail loss 3 6\n"
    "\n"
    "Codes de sortie : 0 résultat, 1 saisie refusée ou valeur hors limites (records :\n"
    "aucun appel, une période de plus de dix ans, une ligne refusée avec --strict),\n"
    "2 erreur de calcul,\n"
    "64 utilisation incorrecte, 74 erreur de lecture ou d'écriture.\n"
    "\n"
    "Lignomat " LIGNOMAT_VERSION " est un logiciel libre, sous licence GPL-3.0-or-later.\n";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr std::array<int, 3> kExitCodes{kExitOk, kExitRefused, kExitError};

struct Outcome {
  Status status;
  std::string text;  // UTF-8
};

Outcome OutcomeOf(const Answer& answer) {
  if (const auto* refusal = std::get_if<Refusal>(&answer))
    return {Status::Refused, Utf16ToUtf8(refusal->message)};
  return {Status::Ok, Utf16ToUtf8(std::get<std::u16string>(answer))};
}

// Outcome of a floating-point failure (or exhausted memory): the error
// report's text.
Outcome FailureOutcome(const std::exception& failure) {
  return {Status::Error, Utf16ToUtf8(ErrorReportText(FailureMessage(failure)))};
}

Outcome RunCase(const Calculator& mode, std::string_view first, std::string_view second,
                const TFormatSettings& settings) {
  const std::u16string firstText = tables::ArgumentText(first);
  const std::u16string secondText = tables::ArgumentText(second);
  try {
    return OutcomeOf(mode.calculate(firstText, secondText, settings));
  } catch (const std::exception& failure) {
    return FailureOutcome(failure);
  }
}

// The first three tab-separated fields of a batch line (missing ones
// empty), and whether the line has exactly three.
struct BatchFields {
  std::array<std::string_view, 3> fields;
  bool exactlyThree;
};

BatchFields SplitBatchLine(std::string_view line) {
  BatchFields split{};
  std::size_t count = 0;
  for (bool more = true; more; ++count) {
    const std::size_t tab = line.find('\t');
    more = tab != std::string_view::npos;
    if (count < 3) split.fields[count] = line.substr(0, tab);
    line = more ? line.substr(tab + 1) : std::string_view{};
  }
  split.exactlyThree = count == 3;
  return split;
}

constexpr char kTrafficWithoutModel[] = "--retry et --sources ne s'appliquent pas au mode traffic";

// A batch row's status and text under a model: the mode's answer (the
// lines of a --detail report never come here), or its fields' messages.
std::string ModelRow(const Model& model, const Calculator& mode, std::string_view first,
                     std::string_view second, const TFormatSettings& settings) {
  if (mode.first == Field::Calls) return std::string("invalid\t") + kTrafficWithoutModel;
  const auto answer =
      tables::RunModelMode(model, mode, std::string(first), std::string(second), false, settings);
  if (const auto* text = std::get_if<std::string>(&answer))
    return std::string(StatusName(Status::Ok)) + "\t" + *text;
  std::string messages;
  for (const std::string& message : std::get<ArgumentProblems>(answer).messages)
    messages += (messages.empty() ? "" : " ; ") + message;
  return std::string(StatusName(Status::Refused)) + "\t" + messages;
}

constexpr char kHelp[] = "lignomat-cli --help";
constexpr char kRecordsHelp[] = "lignomat-cli records --help";
constexpr char kRecordsUsageLine[] =
    "Usage : lignomat-cli [OPTIONS] records [OPTIONS DE records] FICHIER...\n";

// The edits (a character put in, left out or changed) from one word to the
// other.
std::size_t Edits(std::string_view from, std::string_view to) {
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

// " (vouliez-vous dire « lines » ?)" for a word two edits or fewer from one
// mode word, nothing otherwise.
std::string Closest(std::string_view word) {
  std::vector<std::string_view> words{"table", "records"};
  for (const Calculator& mode : kCalculators) words.insert(words.end(), {mode.name, mode.french});
  std::string_view best;
  std::size_t fewest = 3;
  for (std::string_view candidate : words) {
    const std::size_t edits = Edits(word, candidate);
    if (edits < fewest || (edits == fewest && candidate == best)) {
      fewest = edits;
      best = candidate;
    } else if (edits == fewest) {
      best = {};
    }
  }
  return best.empty() ? "" : " (vouliez-vous dire « " + std::string(best) + " » ?)";
}

// One run of the command line: its options, its streams, its answer.
class Session {
 public:
  Session(Input& in, Output& out, Output& err, const TFormatSettings& defaults)
      : in_(in), out_(out), err_(err), settings_(defaults) {}

  int Run(std::span<const std::string> args);

 private:
  std::optional<int> ReadOptions(std::span<const std::string>& args);
  int RunMode(std::span<const std::string> args);
  int RunBatch(std::span<const std::string> args);
  std::string BatchRow(std::string_view line);
  int RunTable(std::span<const std::string> args);
  int RunModelCase(const Calculator& mode, const std::string& first, const std::string& second);
  std::optional<int> ReadModelOptions();
  int Refuse(const ArgumentProblems& problems, std::string_view help = kHelp);
  int Usage(std::string_view problem, std::string_view help = kHelp);
  void Complain(std::string_view text);

  Input& in_;
  BufferedOutput out_;
  Output& err_;
  TFormatSettings settings_;
  bool batch_ = false;
  bool reached_ = false;
  bool detail_ = false;
  std::optional<std::string> retry_;    // --retry=PCT as written
  std::optional<std::string> sources_;  // --sources=S as written
  Model model_;
};

int Session::Run(std::span<const std::string> args) {
  try {
    std::optional<int> answered = ReadOptions(args);
    if (!answered) answered = ReadModelOptions();
    const int code = answered ? *answered : batch_ ? RunBatch(args) : RunMode(args);
    out_.Flush();
    return code;
  } catch (const IoError& failure) {
    Complain(std::string("lignomat-cli : ") + failure.what() + "\n");
    return kExitIoError;
  }
}

// Reads the options in front of `args` and leaves the rest in it; the exit
// code when an option ends the run (--help, --version, a usage error).
std::optional<int> Session::ReadOptions(std::span<const std::string>& args) {
  while (!args.empty() && args.front().starts_with("--")) {
    const std::string_view option = args.front();
    args = args.subspan(1);
    if (option == "--") break;
    if (option == "--help" || option == "--version") {
      out_.Append(option == "--help" ? std::string(kUsageHead) + RecordsUsage() + kUsageTail
                                     : "lignomat-cli " LIGNOMAT_VERSION " — licence GPL-3.0-or-later\n");
      return kExitOk;
    }
    if (option == "--batch") {
      batch_ = true;
    } else if (option == "--reached") {
      reached_ = true;
    } else if (option == "--detail") {
      detail_ = true;
    } else if (option.starts_with("--retry=")) {
      retry_ = option.substr(std::string_view("--retry=").size());
    } else if (option.starts_with("--sources=")) {
      sources_ = option.substr(std::string_view("--sources=").size());
    } else if (option.starts_with("--separator=")) {
      const std::string_view value = option.substr(std::string_view("--separator=").size());
      const std::u16string separator = Utf8ToUtf16(value);
      if (!IsValidUtf8(value) || separator.size() != 1)
        return Usage("le séparateur doit être un seul caractère UTF-8 valide");
      settings_.DecimalSeparator = separator.front();
    } else {
      return Usage("option inconnue « " + std::string(option) + " »");
    }
  }
  return std::nullopt;
}

// The model's values, read once every option is known (the separator may
// come after them); the exit code when they are refused.
std::optional<int> Session::ReadModelOptions() {
  const auto model = tables::ReadModel(retry_, sources_, settings_.DecimalSeparator);
  if (const auto* problems = std::get_if<ArgumentProblems>(&model)) return Refuse(*problems);
  model_ = std::get<Model>(model);
  return std::nullopt;
}

int Session::RunMode(std::span<const std::string> args) {
  if (args.empty()) return Usage("mode manquant");
  const bool modelled = model_.kind != Model::Kind::ErlangB;
  const Calculator* mode = FindCalculator(args.front());
  if (detail_ && (!modelled || mode == nullptr || mode->result != Field::Loss))
    return Usage("--detail ne s'emploie qu'avec le mode loss et --retry ou --sources");
  if (args.front() == "table") return RunTable(args.subspan(1));
  if (args.front() == "records") {
    if (reached_) return Usage("--reached ne s'emploie qu'avec table");
    const auto options = std::find(args.begin(), args.end(), "--");
    if (std::find(args.begin(), options, "--help") != options) {
      out_.Append(std::string(kRecordsUsageLine) + "\n" + RecordsUsage());
      return kExitOk;
    }
    const auto outcome = RunRecords(args.subspan(1), {in_, out_, err_}, settings_, model_);
    if (const auto* problems = std::get_if<ArgumentProblems>(&outcome))
      return Refuse(*problems, kRecordsHelp);
    return std::get<int>(outcome);
  }
  if (reached_) return Usage("--reached ne s'emploie qu'avec table");
  if (mode == nullptr) return Usage("mode inconnu « " + args.front() + " »" + Closest(args.front()));
  if (modelled && mode->first == Field::Calls) return Usage(kTrafficWithoutModel);
  if (args.size() != 3) return Usage("le mode attend exactement deux champs");
  if (modelled) return RunModelCase(*mode, args[1], args[2]);
  const Outcome outcome = RunCase(*mode, args[1], args[2], settings_);
  if (outcome.status == Status::Ok) {
    out_.Append(outcome.text + "\n");
  } else {
    Complain(outcome.text + "\n");
  }
  return kExitCodes[static_cast<std::size_t>(outcome.status)];
}

int Session::RunModelCase(const Calculator& mode, const std::string& first, const std::string& second) {
  const auto answer = tables::RunModelMode(model_, mode, first, second, detail_, settings_);
  if (const auto* problems = std::get_if<ArgumentProblems>(&answer)) return Refuse(*problems);
  out_.Append(std::get<std::string>(answer) + "\n");
  return kExitOk;
}

int Session::RunBatch(std::span<const std::string> args) {
  if (!args.empty() || reached_ || detail_) return Usage("--batch ne prend pas d'autre argument");
  LineReader reader(in_);
  // A byte-order mark opens the files of Windows tools (Notepad, the
  // "CSV UTF-8" of spreadsheets): it is no part of the first line, and a file
  // of nothing else has no line.
  reader.SkipOpening(kByteOrderMark);
  std::string_view line;
  for (;;) {
    const LineReader::Result result = reader.Next(line);
    if (result == LineReader::Result::End) break;
    if (result == LineReader::Result::TooLong) {
      out_.Append("\t\t\tinvalid\tligne trop longue (plus de 4096 octets)\n");
    } else {
      out_.Append(BatchRow(line));
    }
  }
  return kExitOk;
}

std::string Session::BatchRow(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  const auto [fields, exactlyThree] = SplitBatchLine(line);
  std::string row;
  for (std::string_view field : fields) row.append(field).push_back('\t');
  const Calculator* mode = FindCalculator(fields[0]);
  if (!exactlyThree) {
    row +=
        "invalid\tune ligne doit contenir trois champs séparés par deux tabulations : MODE, CHAMP1, CHAMP2";
  } else if (mode == nullptr) {
    row += "invalid\tmode inconnu (traffic, lines, loss ou erlang attendu)";
  } else if (model_.kind != Model::Kind::ErlangB) {
    row += ModelRow(model_, *mode, fields[1], fields[2], settings_);
  } else {
    const Outcome outcome = RunCase(*mode, fields[1], fields[2], settings_);
    row.append(StatusName(outcome.status)).append("\t").append(outcome.text);
  }
  return row + "\n";
}

int Session::RunTable(std::span<const std::string> args) {
  const auto request = tables::ReadTableRequest(args, model_, settings_.DecimalSeparator);
  if (const auto* problems = std::get_if<ArgumentProblems>(&request)) return Refuse(*problems);
  tables::WriteTable(std::get<tables::TableRequest>(request), reached_, settings_,
                     [this](std::string_view line) { out_.Append(line); });
  return kExitOk;
}

// Arguments refused before anything is written: each with its message.
int Session::Refuse(const ArgumentProblems& problems, std::string_view help) {
  if (problems.kind == ProblemKind::Usage) return Usage(problems.messages.front(), help);
  for (const std::string& message : problems.messages) Complain("lignomat-cli : " + message + "\n");
  return problems.kind == ProblemKind::Malformed ? kExitUsage : kExitRefused;
}

// A usage error in two lines: what was wrong, and where the help is.
int Session::Usage(std::string_view problem, std::string_view help) {
  Complain("lignomat-cli : " + std::string(problem) + "\nAide : " + std::string(help) + "\n");
  return kExitUsage;
}

void Session::Complain(std::string_view text) {
  try {
    err_.Write(text);
  } catch (const IoError&) {  // nowhere left to say it; the exit code does
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, Input& in, Output& out, Output& err,
        const TFormatSettings& defaults) {
  return Session(in, out, err, defaults).Run(args);
}

}  // namespace lignomat::cli
