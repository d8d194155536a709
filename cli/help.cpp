// SPDX-License-Identifier: GPL-3.0-or-later
#include "help.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculators.h"
#include "lignomat/version.h"
#include "numtext/utf.h"
#include "plans/bandwidth.h"
#include "plans/daily.h"
#include "plans/overflow.h"
#include "records/formats.h"
#include "records/session.h"
#include "streams.h"
#include "tables/arguments.h"
#include "tables/model.h"

namespace lignomat::cli {

namespace {

// The help: the calculator, records, the models and options. Between
// braces, the bounds and limits that the program takes from their sources
// (Filled).
constexpr char kUsageHead[] =
    "Usage : lignomat-cli [OPTIONS] MODE CHAMP1 CHAMP2\n"
    "        lignomat-cli [OPTIONS] table erlang TRAFIC... loss PERTE...\n"
    "        lignomat-cli [OPTIONS] table lines LIGNES... loss PERTE...\n"
    "        lignomat-cli [OPTIONS] --batch\n"
    "        lignomat-cli [OPTIONS] records [OPTIONS DE records] FICHIER...\n"
    "        lignomat-cli [OPTIONS] bandwidth [OPTIONS DE bandwidth] APPELS\n"
    "        lignomat-cli [OPTIONS] overflow [--loss=PCT] TRAFIC LIGNES...\n"
    "        lignomat-cli [OPTIONS] daily --busy-hour-share=PCT [--loss=PCT] MINUTES\n"
    "\n"
    "Modes (comme la fenêtre ; en français aussi : {modes.fr}) :\n"
    "  traffic APPELS DUREE   trafic en erlang de APPELS appels par heure d'une durée\n"
    "                         moyenne de DUREE secondes\n"
    "  lines ERLANG PERTE     nombre de lignes pour ERLANG erlang à PERTE % de perte au plus\n"
    "  loss ERLANG LIGNES     % de perte de LIGNES lignes pour ERLANG erlang\n"
    "  erlang LIGNES PERTE    trafic en erlang que LIGNES lignes écoulent sous PERTE % de perte\n"
    "                         (3 chiffres significatifs, arrondi au plus près ;\n"
    "                         sous un modèle, au millième, voir plus bas)\n"
    "\n"
    "Tables de dimensionnement (TSV), une colonne par PERTE en % ({perte}) :\n"
    "  table erlang TRAFIC... loss PERTE...\n"
    "                         le plus petit nombre de lignes dont la perte est au plus\n"
    "                         PERTE, pour chaque TRAFIC ({trafic} erlang)\n"
    "  table lines LIGNES... loss PERTE...\n"
    "                         la capacité : le plus grand trafic, au millième d'erlang,\n"
    "                         dont la perte est au plus PERTE, exacte et jamais arrondie\n"
    "                         vers le haut, pour chaque nombre de LIGNES ({lignes})\n"
    "  TRAFIC et LIGNES : un nombre ou une plage DE:A:PAS dont le PAS divise l'écart ;\n"
    "  en français : table lignes LIGNES... perte PERTE...\n"
    "  Les tables vont au-delà des bornes de la fenêtre (180 erlang, 180 lignes, 0.01 %)\n"
    "  pour les grands faisceaux ; sous 0.01 %, l'Erlang B de la fenêtre s'arrête à son\n"
    "  seuil, et la recherche continue sans lui.\n"
    "\n";

// Ends just before the --format entry, which RecordsPart builds from the formats' table and puts
// between this text and kRecordsOptions.
constexpr char kRecordsHead[] =
    "Trafic mesuré sur les tickets d'appels d'un autocommutateur (CSV ou TSV, avec\n"
    "ou sans en-tête ; « .gz » lus par zlib ; « - » : l'entrée standard ; plusieurs\n"
    "fichiers forment un seul ensemble, et l'ordre des lignes ou des fichiers ne\n"
    "change rien) :\n"
    "  records FICHIER...     résumé : période, enregistrements lus, retenus, écartés\n"
    "                         et refusés par motif, heure chargée (60 minutes à partir\n"
    "                         d'un quart d'heure, UIT-T E.500), heure chargée constante,\n"
    "                         moyenne des heures chargées des jours les plus chargés,\n"
    "                         part du trafic du jour dans son heure chargée\n"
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
    "                 premier début à la dernière fin (linkedid, channel) ; une\n"
    "                 valeur vide ou 0 n'en joint aucune\n"
    "  --group=COL[:MOTIF]  mesure aussi chaque groupe d'appels (faisceau, passerelle)\n"
    "                 à part : une ligne par groupe (appels, heure chargée, erlang,\n"
    "                 simultanés, lignes avec --loss) et une pour tous ; le MOTIF\n"
    "                 (« * », « ? ») met entre accolades la partie qui nomme le\n"
    "                 groupe : --group=dstchannel:*/{*}-* ; --group seul : les\n"
    "                 colonnes de faisceau du format ({formats.faisceau}) ; avec\n"
    "                 --hourly, une colonne groupe\n"
    "  --blocked[=COL=MOTIF]  les appels que l'autocommutateur n'a pu écouler faute\n"
    "                 de ligne : comptés là où ils ont été tentés, sans occupation ;\n"
    "                 le résumé met la perte mesurée dans l'heure chargée à côté de\n"
    "                 celle d'Erlang B (et du modèle choisi) et dit si Erlang B tient ;\n"
    "                 seul, les valeurs du format ({formats.bloqués})\n"
    "  --lines=N      les lignes du faisceau pour --blocked (sinon le plus d'appels\n"
    "                 simultanés vus dans l'heure chargée) ; --lines=GROUPE=N, celles\n"
    "                 d'un groupe de --group, dont la ligne gagne alors les mêmes\n"
    "                 colonnes\n"
    "  --codec=CODEC [--link=… --ptime=… --opus=… --crtp --srtp]  ajoute le débit\n"
    "                 des appels de chaque groupe (ou de tous), comme bandwidth le\n"
    "                 calcule, pour les lignes à --loss ou sinon le plus d'appels\n"
    "                 simultanés vus\n"
    "  --date-order=dmy|mdy|ymd  l'ordre des dates JJ/MM ou MM/JJ ; sinon celui que\n"
    "                 montre chaque fichier, jour/mois s'il ne le montre pas\n"
    "  --timezone=ZONE  fuseau (Europe/Paris, America/Chicago, UTC…) des heures\n"
    "                 données en UTC (temps Unix, « Z », décalage) ; sinon celui de\n"
    "                 l'ordinateur ; les autres heures restent telles qu'écrites\n"
    "  --delimiter=C  « , », « ; » ou « tab » (sinon reconnu sur la première ligne)\n"
    "  --max-duration=D  appels plus longs refusés ({durée.max} par défaut)\n"
    "  --days=N       jours les plus chargés dont on fait la moyenne ({jours})\n"
    "  --loss=PCT     ajoute les lignes nécessaires à PCT % de perte pour chaque\n"
    "                 trafic, sous le modèle choisi (Erlang B sinon)\n"
    "  --hourly       le tableau heure par heure (TSV) au lieu du résumé\n"
    "  --daily        une ligne par jour (TSV) au lieu du résumé : son trafic, son\n"
    "                 heure chargée (finie à minuit) et la part du jour qu'elle\n"
    "                 prend, ce que prend daily --busy-hour-share\n"
    "  --explain      comment chaque fichier a été lu : séparateur, fins de ligne,\n"
    "                 en-tête, format et pourquoi, colonnes, ordre des dates, ses\n"
    "                 trois premiers appels (après le résumé, sinon sur la sortie\n"
    "                 d'erreur)\n"
    "  --strict       code de sortie 1 dès qu'une ligne est refusée, ou que des\n"
    "                 lignes partagent l'identifiant d'appel du format sans --merge\n";

// The columns a UTF-8 text takes: one per character.
std::size_t Columns(std::string_view text) {
  // Skips UTF-8 continuation bytes (10xxxxxx), so "é", two bytes long, counts as one column.
  // Counting bytes would wrap the accented French lines too early.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A help entry: the start of its first line, then the words of `text`, on
// lines of 82 columns at most, the following ones indented by `indent` + 1
// spaces.
std::string HelpEntry(std::string line, std::string_view text, std::size_t indent = 16) {
  // `line` is the line being filled and `wrapped` holds the finished ones. The start given by the
  // caller counts towards the width like any other text.
  constexpr std::size_t kWidth = 82;
  std::string wrapped;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string_view word = rest.substr(0, rest.find(' '));
    // The last word has no space after it; the minimum keeps remove_prefix within what is left,
    // which then becomes empty and ends the loop.
    rest.remove_prefix(std::min(rest.size(), word.size() + 1));
    // The 1 is the space that goes before the word. A line of 75 columns still takes a word of 6
    // (75 + 1 + 6 = 82), while a word of 7 moves whole to the next line; words are not split.
    if (Columns(line) + 1 + Columns(word) > kWidth) {
      wrapped.append(line).append("\n");
      line = std::string(indent, ' ');
    }
    // Each word brings its own space, which is why following lines are indented by `indent` + 1. A
    // 16-column start such as "  --format=NOM  " therefore puts its text at the same 17-space
    // margin as the entries wrapped by hand in the constants.
    line.append(" ").append(word);
  }
  return wrapped.append(line).append("\n");
}

// The help of records, the formats taken from their table, each name with
// what its PBX calls its files.
std::string RecordsPart() {
  // Becomes the text of the --format entry: the names with their layouts in parentheses, separated
  // by commas, then how a format is recognised without the option.
  std::string formats = "l'export d'un autocommutateur :";
  const std::span<const records::ExportFormat> all = records::ExportFormats();
  for (const records::ExportFormat& format : all) {
    // An entry is listed only if looking up its name leads back to that same entry. Entries that
    // share a name thus give one mention, and FormatLayouts is asked by name, not by entry.
    if (records::FindFormat(format.name) != &format) continue;
    // The comparison is with the first entry of the table, not the first one listed, so the commas
    // come out right as long as the table's first entry passes the lookup above.
    if (&format != &all.front()) formats += ",";
    formats.append(" ")
        .append(format.name)
        .append(" (")
        .append(records::FormatLayouts(format.name))
        .append(")");
  }
  formats += " ; reconnu sans l'option, à l'en-tête du fichier ou à la forme de sa première ligne";
  // The result still holds names between braces from kRecordsOptions, such as {jours}; both
  // callers, Help and RecordsHelp, pass it through Filled before returning it. The formats are
  // wrapped here, before that step, so they must not rely on it for their width.
  return std::string(kRecordsHead) + HelpEntry("  --format=NOM  ", formats) + kRecordsOptions;
}

// {codecs} and {liaisons} stand alone without "\n" because the entries that replace them are
// already wrapped and end with their own line break. The other names sit inside lines broken by
// hand, which are not wrapped again: a longer bound makes its line longer.
constexpr char kBandwidthPart[] =
    "Débit des appels sur le réseau (TSV, un codec par ligne) :\n"
    "  bandwidth [OPTIONS DE bandwidth] APPELS\n"
    "                         le débit d'APPELS appels simultanés ({appels}), par appel et\n"
    "                         en tout, dans un sens et dans les deux : la parole du codec,\n"
    "                         les en-têtes IPv4, UDP et RTP et ceux de la liaison ; les\n"
    "                         silences sont transmis (pas de suppression)\n"
    "  Options de bandwidth (après bandwidth) :\n"
    "{codecs}"
    "  --ptime=MS     la parole de chaque paquet en ms ({ptime}), portée au nombre\n"
    "                 entier de trames du codec au-dessus ; sinon celle d'usage\n"
    "                 (20 ms, 30 ms pour G.723.1 et iLBC 30 ms)\n"
    "{liaisons}"
    "  --crtp         en-têtes IPv4, UDP et RTP comprimés par cRTP (2 octets), sur\n"
    "                 une liaison série\n"
    "  --srtp         ajoute l'étiquette d'authentification de SRTP (10 octets)\n"
    "  --opus=KBPS    ajoute Opus à ce débit constant ({opus} kbit/s)\n";

// Broken by hand like the other parts; only the limit on the number of groups is filled in, from
// plans::kMostGroups.
constexpr char kOverflowPart[] =
    "Débordement vers un faisceau final (Erlang B) :\n"
    "  overflow [--loss=PCT] TRAFIC LIGNES [TRAFIC LIGNES]...\n"
    "                         pour chaque groupe de premier choix (TRAFIC erlang sur\n"
    "                         LIGNES lignes, {groupes} groupes au plus), le trafic qu'il\n"
    "                         déborde : sa moyenne, sa variance (Riordan), son facteur de\n"
    "                         pic ; leur somme, le groupe aléatoire équivalent (Wilkinson,\n"
    "                         résolu en précision étendue) et l'estimation de Rapp ; avec\n"
    "                         --loss=PCT, les lignes du faisceau final selon Wilkinson,\n"
    "                         Rapp, Fredericks et Hayward\n";

// The dotted names, such as {appels.jour} and {durée.moyenne}, keep these bounds apart from
// {appels} of bandwidth and {durée.max} of records, since Filled has one value per name for the
// whole help.
constexpr char kDailyPart[] =
    "Trafic du jour et heure chargée :\n"
    "  daily --busy-hour-share=PCT [--loss=PCT] MINUTES\n"
    "  daily --busy-hour-share=PCT [--loss=PCT] APPELS DUREE\n"
    "                         le trafic de l'heure chargée : les MINUTES d'appels du jour\n"
    "                         ({minutes}), ou ses APPELS ({appels.jour}) d'une durée\n"
    "                         moyenne de DUREE secondes ({durée.moyenne}), dont l'heure\n"
    "                         chargée porte PCT % ({part}) ; en erlang, arrondi au\n"
    "                         millième supérieur ; avec --loss=PCT, les lignes qu'il\n"
    "                         demande en Erlang B\n";

// Opens with its own blank line, so Help adds no "\n" between kDailyPart and this text. {modèles}
// is replaced by several finished entries, the one of --holding last.
constexpr char kModelsHead[] =
    "\n"
    "Autres modèles de perte (lines, loss, erlang, les tables et --batch) :\n"
    "{modèles}"
    "  --detail       loss : un rapport, une grandeur par ligne avec son unité\n";

// A paragraph of its own, wrapped once filled.
constexpr char kModelsTail[] =
    "Sous un modèle, les champs suivent les bornes des tables (trafic de {trafic.bas} à {trafic.haut} "
    "erlang, lignes {lignes}, perte {perte} %) ; loss écrit la perte en % ({pertes}) à 3 chiffres "
    "significatifs (2.09E-23 quand 18 décimales n'y suffisent pas, 0 sous les doubles), erlang la "
    "capacité au millième, jamais arrondie vers le haut.";

// Also opens with its own blank line. LIGNOMAT_VERSION is joined to the neighbouring literals at
// compile time, so the macro must expand to a string literal, not to a constant or a number.
constexpr char kUsageTail[] =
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
    "                 {octets} octets : MODE<TAB>CHAMP1<TAB>CHAMP2 ; écrit pour chacun\n"
    "                 MODE<TAB>CHAMP1<TAB>CHAMP2<TAB>ÉTAT<TAB>TEXTE\n"
    "                 (ÉTAT : {états})\n"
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
    "  lignomat-cli --wait=20 --holding=180 lines 10 20\n"
    "  lignomat-cli --patience=120 --holding=180 lines 10 5\n"
    "\n"
    "Codes de sortie : 0 résultat, 1 saisie refusée ou valeur hors limites (records :\n"
    "aucun appel, une période de plus de dix ans, une ligne refusée avec --strict),\n"
    "2 erreur de calcul,\n"
    "64 utilisation incorrecte, 74 erreur de lecture ou d'écriture.\n"
    "\n"
    "Lignomat " LIGNOMAT_VERSION " est un logiciel libre, sous licence GPL-3.0-or-later.\n";

// Heads the help of records alone; the full help already has this form among the usages of
// kUsageHead.
constexpr char kRecordsUsage[] = "Usage : lignomat-cli [OPTIONS] records [OPTIONS DE records] FICHIER...\n";

// A quantity's bounds as the help writes them, with ".".
std::string Bounds(const tables::Quantity& quantity) {
  return tables::BoundsText(quantity, u'.');
}

// "a, b ou c" with `last` (" ou ") before the last word.
std::string Listed(const std::vector<std::string_view>& words, std::string_view last) {
  // The first word is tested before the last, so a single word gets no separator at all. With " ou
  // ", two words give "a ou b" and three "a, b ou c"; callers that want commas throughout pass ",
  // " as `last`.
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i)
    text.append(i == 0 ? "" : i + 1 == words.size() ? last : ", ").append(words[i]);
  return text;
}

// The help's entries of the models beyond Erlang B and of --holding, from
// their table.
std::string ModelEntries() {
  // Builds one entry per model that has an option, and gathers on the way the options that involve
  // --holding, so that its entry, added last, can say which models it goes with.
  std::string entries;
  std::vector<std::string> holding;
  for (const tables::ModelKind& kind : tables::ModelKinds()) {
    // A model without an option has nothing to document here. The models that remain must have
    // both `value` and `target` set, as they are dereferenced below.
    if (kind.option.empty()) continue;
    std::string head = std::string("  --").append(kind.option).append("=").append(kind.placeholder);
    // Pads the start to the 16 columns that HelpEntry's margin expects: "  --retry=PCT" has 13 and
    // gets three spaces. The maximum matters because resize would otherwise cut a longer start.
    head.resize(std::max<std::size_t>(head.size(), 16), ' ');
    std::string text(kind.help);
    // {bornes} and {visées} differ from model to model, so they are replaced here rather than in
    // Filled, which has a single value per name. Doing it before HelpEntry also lets the wrapping
    // count the real bounds. Only the first occurrence of each is replaced, and a text without one
    // is left as it is.
    for (const auto& [name, value] : {std::pair{std::string("{bornes}"), Bounds(*kind.value)},
                                      std::pair{std::string("{visées}"), Bounds(*kind.target)}})
      if (const std::size_t at = text.find(name); at != std::string::npos)
        text.replace(at, name.size(), value);
    entries += HelpEntry(head, text);
    // The condition goes into the wording: such a model asks for --holding only when its own value
    // is above 0, while a model under Required is listed by its option alone.
    if (kind.holding == tables::HoldingUse::BeyondZero)
      holding.push_back(std::string("--").append(kind.option).append(" au-delà de 0"));
    if (kind.holding == tables::HoldingUse::Required)
      holding.push_back(std::string("--").append(kind.option));
  }
  // With one option of each kind this reads "avec --X au-delà de 0, ou avec --Y", in the order of
  // the models' table.
  std::string with = "avec";
  for (std::size_t i = 0; i < holding.size(); ++i)
    with.append(i == 0 ? " " : ", ou avec ").append(holding[i]);
  return entries + HelpEntry("  --holding=H   ", with + " : la durée moyenne des appels en secondes (" +
                                                     Bounds(tables::kHolding) + ")");
}

// What loss writes under each model.
std::string LossMeanings() {
  // Fills {pertes}, inside the parentheses of kModelsTail. Models with an empty `lossMeans` are
  // passed over, so that no stray comma appears for them.
  std::vector<std::string_view> meanings;
  for (const tables::ModelKind& kind : tables::ModelKinds())
    if (!kind.lossMeans.empty()) meanings.push_back(kind.lossMeans);
  return Listed(meanings, ", ");
}

// The entries of --codec and --link, from their tables.
std::string BandwidthEntries(std::string_view entry) {
  // Serves both {codecs} and {liaisons}: "codec" gives the --codec entry, any other word the
  // --link entry.
  std::vector<std::string_view> words;
  if (entry == "codec") {
    for (const plans::Codec& codec : plans::Codecs()) words.push_back(codec.word);
    // Opus is not taken from the loop over the codecs' table but added after it, which also makes
    // it the word that follows " ou ".
    words.push_back("opus");
    return HelpEntry("  --codec=NOM   ", "un seul codec : " + Listed(words, " ou "));
  }
  for (const plans::Link& link : plans::Links()) words.push_back(link.word);
  // The default is written as the first link of the table, so the order of plans::Links() is part
  // of what the help says: moving another link to the front changes the announced default.
  return HelpEntry("  --link=NOM    ", "la liaison : " + Listed(words, " ou ") + " ; " +
                                           std::string(plans::Links().front().word) + " par défaut");
}

// Fills {états} from kStatuses, the same words that --batch writes in its STATUS column, so a
// status added there shows up in the help without a change here.
std::string StatusWords() {
  std::vector<std::string_view> words;
  for (const StatusWord& status : kStatuses) words.push_back(status.word);
  return Listed(words, " ou ");
}

// Fills {modes.fr} in the order of kCalculators; the English names are given by ModeWords.
std::string FrenchModeWords() {
  std::vector<std::string_view> words;
  for (const Calculator& mode : kCalculators) words.push_back(mode.french);
  return Listed(words, ", ");
}

// The text with each {name} replaced by what it names.
std::string Filled(std::string text) {
  // The names are matched byte for byte, accents and closing brace included, so {perte} does not
  // catch {pertes}. The whole list is built on each call, even for a text that uses few of the
  // names. Defaults such as the longest duration and the number of days come from a
  // default-constructed RecordsOptions, so the help follows them when they change.
  const std::pair<std::string_view, std::string> values[]{
      {"{perte}", Bounds(tables::kLoss)},
      {"{trafic}", Bounds(tables::kTraffic)},
      {"{trafic.bas}", Utf16ToUtf8(tables::WriteDecimal(tables::kTraffic.low, u'.'))},
      {"{trafic.haut}", Utf16ToUtf8(tables::WriteDecimal(tables::kTraffic.high, u'.'))},
      {"{lignes}", Bounds(tables::kLines)},
      {"{modèles}", ModelEntries()},
      {"{codecs}", BandwidthEntries("codec")},
      {"{liaisons}", BandwidthEntries("link")},
      {"{appels}", Bounds(plans::kCalls)},
      {"{ptime}", Bounds(plans::kPtime)},
      {"{opus}", Bounds(plans::kOpusRate)},
      {"{groupes}", std::to_string(plans::kMostGroups)},
      {"{minutes}", Bounds(plans::kMinutesPerDay)},
      {"{appels.jour}", Bounds(plans::kCallsPerDay)},
      {"{durée.moyenne}", Bounds(plans::kMeanDuration)},
      {"{part}", Bounds(plans::kBusyHourShare)},
      {"{pertes}", LossMeanings()},
      {"{octets}", std::to_string(LineReader::kMaxLineBytes)},
      {"{états}", StatusWords()},
      {"{modes.fr}", FrenchModeWords()},
      {"{durée.max}", records::FormatDuration(records::RecordsOptions{}.maxDuration)},
      {"{jours}", std::to_string(records::RecordsOptions{}.days)},
      {"{formats.faisceau}", records::TrunkFormatNames()},
      {"{formats.bloqués}", records::BlockedFormatNames()},
  };
  for (const auto& [name, value] : values) {
    for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
  }
  return text;
}

// The edits (a character put in, left out or changed) from one word to the
// other.
std::size_t Edits(std::string_view from, std::string_view to) {
  // One row of the edit-distance table is enough: after round i, row[j] is the number of edits
  // from the first i bytes of `from` to the first j of `to`. Before the first round that is j
  // insertions. Bytes are compared, not characters, so an accented letter can count for two.
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    // `diagonal` keeps the previous round's value for column j - 1, which the row itself no longer
    // holds once that column is overwritten.
    std::size_t diagonal = row[0];
    // Reaching an empty word from i bytes takes i deletions.
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      // In order: leave out a byte of `from`, put in a byte of `to`, or go on from the diagonal,
      // free when the two bytes are equal. Two swapped letters cost two edits, as from "tabel" to
      // "table".
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

}  // namespace

// Gives the English names alone, in the order of kCalculators and with " ou " before the last;
// "table" and "records" are not calculators and do not appear.
std::string ModeWords() {
  std::vector<std::string_view> words;
  for (const Calculator& mode : kCalculators) words.push_back(mode.name);
  return Listed(words, " ou ");
}

// Returns a suggestion that starts with a space, ready to follow a message, or an empty text when
// no word is near enough or two different words are equally near. For "ligne", "lines" is two
// edits away and "lignes" one, so "lignes" is suggested.
std::string Closest(std::string_view word) {
  std::vector<std::string_view> words{"table", "records"};
  for (const Calculator& mode : kCalculators) words.insert(words.end(), {mode.name, mode.french});
  std::string_view best;
  // Starting at 3 means that a word is suggested only at two edits or fewer: a candidate at
  // exactly 3 falls into the tie branch, where `best` is still empty.
  std::size_t fewest = 3;
  for (std::string_view candidate : words) {
    const std::size_t edits = Edits(word, candidate);
    // A word that comes twice in the list, as when a mode has the same name in both languages,
    // must not count as a tie with itself; comparing it with `best` keeps the suggestion.
    if (edits < fewest || (edits == fewest && candidate == best)) {
      fewest = edits;
      best = candidate;
    } else if (edits == fewest) {
      // A tie clears the suggestion but leaves `fewest`, so only a strictly nearer word can still
      // win. "traffc" is one edit from both "traffic" and "trafic" and gets no suggestion.
      best = {};
    }
  }
  return best.empty() ? "" : " (vouliez-vous dire « " + std::string(best) + " » ?)";
}

std::string Help() {
  // This paragraph is filled before it is wrapped, since its line breaks depend on the length of
  // the real bounds; the parts broken by hand are filled afterwards.
  const std::string models = Filled(kModelsTail);
  // HelpEntry needs a start of line without its trailing space, so the first word is split off to
  // carry the two-space margin. An indent of 1 plus the space before each word gives the following
  // lines the same margin.
  const std::size_t first = models.find(' ');
  return Filled(std::string(kUsageHead) + RecordsPart() + "\n" + kBandwidthPart + "\n" + kOverflowPart +
                "\n" + kDailyPart + kModelsHead) +
         HelpEntry("  " + models.substr(0, first), std::string_view(models).substr(first + 1), 1) +
         Filled(kUsageTail);
}

// The same text as in the full help, so both change together; only the usage line in front is its
// own.
std::string RecordsHelp() {
  return Filled(std::string(kRecordsUsage) + "\n" + RecordsPart());
}

}  // namespace lignomat::cli
