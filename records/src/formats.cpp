// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/formats.h"

#include <algorithm>
#include <array>

#include "folded.h"
#include "records/times.h"

namespace lignomat::records {

namespace {

constexpr std::array<std::string_view, 21> kAsterisk{
    "accountcode", "src",      "dst",      "dcontext",  "clid",        "channel",  "dstchannel",
    "lastapp",     "lastdata", "start",    "answer",    "end",         "duration", "billsec",
    "disposition", "amaflags", "uniqueid", "userfield", "peeraccount", "linkedid", "sequence"};

constexpr std::array<std::string_view, 15> kFreeSwitch{
    "caller_id_name", "caller_id_number", "destination_number", "context",    "start_stamp",
    "answer_stamp",   "end_stamp",        "duration",           "billsec",    "hangup_cause",
    "uuid",           "bleg_uuid",        "accountcode",        "read_codec", "write_codec"};

constexpr std::array<std::string_view, 27> k3cx{"historyid",         "callid",         "duration",
                                                "time-start",        "time-answered",  "time-end",
                                                "reason-terminated", "from-no",        "to-no",
                                                "from-dn",           "to-dn",          "dial-no",
                                                "reason-changed",    "final-number",   "final-dn",
                                                "bill-code",         "bill-rate",      "bill-cost",
                                                "bill-name",         "chain",          "from-type",
                                                "to-type",           "final-type",     "from-dispname",
                                                "to-dispname",       "final-dispname", "missed-queue-calls"};

constexpr std::array<std::string_view, 1> kCucm{"cdrRecordType"};

constexpr std::array<std::string_view, 35> kIpOffice{"Call Start",
                                                     "Connected Time",
                                                     "Ring Time",
                                                     "Caller",
                                                     "Direction",
                                                     "Called Number",
                                                     "Dialled Number",
                                                     "Account",
                                                     "Is Internal",
                                                     "Call ID",
                                                     "Continuation",
                                                     "Party1Device",
                                                     "Party1Name",
                                                     "Party2Device",
                                                     "Party2Name",
                                                     "Hold Time",
                                                     "Park Time",
                                                     "AuthValid",
                                                     "AuthCode",
                                                     "User Charged",
                                                     "Call Charge",
                                                     "Currency",
                                                     "Amount at Last User Change",
                                                     "Call Units",
                                                     "Units at Last User Change",
                                                     "Cost per Unit",
                                                     "Mark Up",
                                                     "External Targeting Cause",
                                                     "External Targeter Id",
                                                     "External Targeted Number",
                                                     "Calling Party Server IP Address",
                                                     "Unique Call ID for the Caller Extension",
                                                     "Called Party Server IP Address",
                                                     "Unique Call ID for the Called Extension",
                                                     "SMDR Record Time"};

bool Letters(std::string_view value, bool lower) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [&](char c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (lower && c >= 'a' && c <= 'z');
  });
}

bool AsteriskDisposition(std::string_view value) {
  for (std::string_view known : {"ANSWERED", "NO ANSWER", "BUSY", "FAILED", "CONGESTION"})
    if (value == known) return true;
  return false;
}
bool HangupCause(std::string_view value) {
  return Letters(value, false);
}
bool Reason(std::string_view value) {
  return Letters(value, true);
}
bool Direction(std::string_view value) {
  return value == "I" || value == "O";
}

constexpr std::array<ExportFormat, 5> kFormats{{
    {"asterisk", "Master.csv, sans en-tête", kAsterisk, 18, 21, false, "start", "duration", "", "",
     "disposition", AsteriskDisposition},
    {"freeswitch", "mod_cdr_csv, sans en-tête", kFreeSwitch, 15, 15, false, "start_stamp", "duration", "", "",
     "hangup_cause", HangupCause},
    {"3cx", "journal CDR, sans en-tête", k3cx, 27, 27, false, "time-start", "", "time-end", "",
     "reason-terminated", Reason},
    {"cucm", "fichier CDR, en-tête et ligne des types", kCucm, 1, 1000, true, "dateTimeOrigination", "",
     "dateTimeDisconnect", "", "", nullptr},
    {"ipoffice", "SMDR", kIpOffice, 30, 35, false, "Call Start", "Connected Time", "", "Ring Time",
     "Direction", Direction},
}};

std::size_t IndexOf(const ExportFormat& format, std::string_view name) {
  return static_cast<std::size_t>(std::find(format.columns.begin(), format.columns.end(), name) -
                                  format.columns.begin());
}

bool Fits(const ExportFormat& format, const std::vector<std::string_view>& fields) {
  if (format.header || fields.size() < format.fewest || fields.size() > format.most) return false;
  const std::string_view start = fields[IndexOf(format, format.start)];
  if (IsNoTime(start) || !ParseTime(start)) return false;
  return format.disposition.empty() || format.isDisposition(fields[IndexOf(format, format.disposition)]);
}

bool Named(const std::vector<std::string_view>& header, std::string_view name) {
  if (name.empty()) return true;
  const std::string wanted = Folded(name);
  return std::any_of(header.begin(), header.end(),
                     [&](std::string_view column) { return Folded(column) == wanted; });
}

}  // namespace

std::span<const ExportFormat> ExportFormats() {
  return kFormats;
}

const ExportFormat* FindFormat(std::string_view name) {
  for (const ExportFormat& format : kFormats)
    if (format.name == name) return &format;
  return nullptr;
}

const ExportFormat* RecogniseRow(const std::vector<std::string_view>& fields) {
  const ExportFormat* found = nullptr;
  for (const ExportFormat& format : kFormats) {
    if (!Fits(format, fields)) continue;
    if (found) return nullptr;
    found = &format;
  }
  return found;
}

const ExportFormat* RecogniseHeader(const std::vector<std::string_view>& header) {
  for (const ExportFormat& format : kFormats) {
    if (Named(header, format.start) && Named(header, format.duration) && Named(header, format.end) &&
        Named(header, format.ring) && (format.header || Named(header, format.columns[1])))
      return &format;
  }
  return nullptr;
}

std::string FormatNames() {
  std::string names;
  for (const ExportFormat& format : kFormats) {
    if (!names.empty()) names += ", ";
    names += format.name;
  }
  return names;
}

}  // namespace lignomat::records
