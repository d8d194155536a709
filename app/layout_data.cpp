// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

namespace lignomat::layout {

namespace {

using enum Kind;
using enum Dock;
using enum Colour;
using C = WindowControls;

// clang-format off
constexpr Control kControls[] = {
    // name            kind    parent       dock  left top  width height tab colour        bevel max text
    //   finer settings, member of WindowControls (or what the control is, where no member takes it)
    {"Pan1",           Panel,  kWindowName, Fill,   0, 145, 374, 213,   1, ButtonFace,   1, 0, "",
     {.accessibleName = "Calcul lignes / erlang"}, &C::linesPanel},
    {"radioErlang",    Radio,  "Pan1",      None, 127,  71, 250,  17,   0, Parent,       0, 0, "Erlang (valeur entre 0.1 et 180)",
     {}, &C::computeTrafficRadio},
    {"radioBlocking",  Radio,  "Pan1",      None, 127, 111, 268,  17,   1, Parent,       0, 0, "Probabilité de perte (valeur % de  0.01 à 99.99)",
     {}, &C::computeLossRadio},
    {"radioLines",     Radio,  "Pan1",      None, 127, 151, 183,  17,   2, Parent,       0, 0, "Nb Lignes ( de 1 à 180)",
     {.checked = true}, &C::computeLinesRadio},
    {"TxtErlang",      Edit,   "Pan1",      None,  21,  71,  89,  19,   3, WindowColour, 0, 6, "",
     {.labelledBy = "radioErlang"}, &C::trafficField},
    {"TxtBlocking",    Edit,   "Pan1",      None,  21, 109,  89,  19,   4, WindowColour, 0, 0, "",
     {.labelledBy = "radioBlocking"}, &C::lossField},
    {"TxtLines",       Edit,   "Pan1",      None,  21, 149,  89,  19,   5, WindowColour, 0, 3, "",
     {.wholeNumbers = true, .labelledBy = "radioLines"}, &C::linesField},
    {"Button1",        Button, "Pan1",      None, 275,  40,  91,  25,   6, Parent,       0, 0, "OK",
     {.accessibleDescription = "Calcule la valeur du bouton radio coché à partir des deux autres"}, &C::calculateLinesButton},
    {"Memo1",          Memo,   "Pan1",      Top,    1,   1, 372,  37,   7, Parent,       0, 0,
     "Calcul erlang / blocage : permet de calculer une valeur en fonction des 2 \n"
     "autres. La valeur de blocage est en % et correspond au % d'appels en \n"
     "échec.\n",
     {.accessibleName = "Aide du calcul lignes / erlang"}, {}},  // help of the lines panel
    {"Pan2",           Panel,  kWindowName, Fill,   0, 145, 374, 213,   3, Parent,       0, 0, "",
     {.accessibleName = "Calcul erlang / trafic"}, &C::trafficPanel},
    {"LbErlang",       Label,  "Pan2",      None, 127, 152, 153,  13,  -1, Parent,       0, 0, "Erlang (valeur entre 0.1 et 180)",
     {.rightAligned = true}, {}},  // caption of the traffic result
    {"LbPerte",        Label,  "Pan2",      None, 127,  71, 129,  13,  -1, Parent,       0, 0, "Nombre d'appels par heure",
     {}, {}},  // caption of the calls field
    {"RadioButton3",   Label,  "Pan2",      None, 127, 111, 196,  13,  -1, Parent,       0, 0, "Durée moyenne des appels en secondes ",
     {}, {}},  // caption of the duration field (a label despite its name)
    {"EdErlang",       Edit,   "Pan2",      None,  21, 152,  89,  19,   0, Silver,       0, 6, "",
     {.readOnly = true, .bold = true, .labelledBy = "LbErlang"}, &C::trafficResultField},
    {"EdAppels",       Edit,   "Pan2",      None,  21,  69,  89,  19,   1, WindowColour, 0, 0, "",
     {.labelledBy = "LbPerte"}, &C::callsField},
    {"EdDuree",        Edit,   "Pan2",      None,  21, 111,  89,  19,   2, WindowColour, 0, 3, "",
     {.labelledBy = "RadioButton3"}, &C::durationField},
    {"BtnCalcErl",     Button, "Pan2",      None, 275,  40,  91,  25,   3, Parent,       0, 0, "OK",
     {.accessibleDescription = "Calcule l'erlang à partir du nombre d'appels et de leur durée"}, &C::calculateTrafficButton},
    {"Memo3",          Memo,   "Pan2",      Top,    0,   0, 374,  37,   4, Parent,       0, 0,
     "Calcul erlang / trafic : permet de calculer l'erlang en fonction du nombre \n"
     "d'appels par heure et de la durée des appels\n",
     {.wantReturns = false, .accessibleName = "Aide du calcul erlang / trafic"}, {}},  // help of the traffic panel
    {"pnl1",           Panel,  kWindowName, Top,    0, 105, 374,  40,   0, Parent,       0, 0, "",
     {.accessibleName = "Choix du calcul"}, {}},  // the button bar
    {"btn1",           Button, "pnl1",      None,  21,   6, 137,  25,   0, Parent,       0, 0, "Calcul erlang / trafic",
     {}, &C::showTrafficPanelButton},
    {"Btn2",           Button, "pnl1",      None, 218,   6, 148,  25,   1, Parent,       0, 0, "Calcul lignes / erlang",
     {}, &C::showLinesPanelButton},
    {"Panel1",         Panel,  kWindowName, Top,    0,   0, 374, 105,   2, ButtonFace,   1, 0, "Panel1",
     {.accessibleName = "Aide"}, {}},  // the help band
    {"Memo2",          Memo,   "Panel1",    Top,    1,   1, 372, 104,   0, WindowColour, 0, 0,
     "Pour dimensionner un nombre de lignes :\n"
     "Avec le bouton 'Calcul erlang / trafic', calculer l'erlang en fonction du \n"
     "nombre d'appels et de la \n"
     "durée moyenne.\n"
     "Puis avec le bouton 'Calcul lignes / erlang' calculez le nombre de ligne en \n"
     "indiquant \n"
     "l'erlang et le pourcentage de pertes max. désiré.\n",
     {.accessibleName = "Aide pour dimensionner un nombre de lignes"}, {}},  // the help band's text
};
// clang-format on

}  // namespace

// The values are positional and all of them int, so the compiler would not notice two that were
// swapped: client size 374 by 358, outer width 380 to 382, outer height 380 to 385, font height
// 11, help line pitch 13. The client height has to agree with the docked rows, 105 for Panel1, 40
// for pnl1 and 213 for the filling panels, which add up to 358. A const at namespace scope is
// normally private to its source file; the extern declaration in layout.h is what lets the builder
// link to it.
const Window kWindow{374, 358, 380, 382, 380, 385, 11, 13};

// The span views the static array without copying it, so row addresses and names stay valid for
// the whole run; Docking stores the former and BuildLayout uses the latter as map keys. Row order
// carries meaning: a parent must come before its children, as Pan1 does before radioErlang, or
// BuildLayout throws while looking it up. Later siblings are stacked above earlier ones, so Pan2
// covers Pan1 while both are shown. A new row needs no count changed, because the array takes its
// size from its entries.
std::span<const Control> Controls() {
  return kControls;
}

// Scans the table from the top and compares names exactly, case included, so the first of two
// equal names would win, whereas BuildLayout's map would keep the last. Names must therefore be
// unique. For EdDuree, AccessibleNameOf looks up "RadioButton3" and gets the label row whose text
// names the field. A misspelt labelledBy raises no error: the nullptr makes that caller fall back
// to the field's own text. The returned pointer refers to the static table and is not to be freed.
const Control* Find(std::string_view name) {
  for (const Control& control : kControls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

}  // namespace lignomat::layout
