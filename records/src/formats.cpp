// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/formats.h"

#include <algorithm>
#include <array>

#include "folded.h"
#include "records/times.h"

namespace lignomat::records {

namespace {

// Asterisk's cdr_csv (Master.csv): the record's fields in the order of
// cdr_csv.c's build_csv_record (Asterisk's documentation of its CDR fields,
// and configs/samples/cdr.conf.sample), linkedid and sequence since 1.8.
// duration counts from start to end, ringing included; billsec from answer.
constexpr std::array<std::string_view, 21> kAsterisk{
    "accountcode", "src",      "dst",      "dcontext",  "clid",        "channel",  "dstchannel",
    "lastapp",     "lastdata", "start",    "answer",    "end",         "duration", "billsec",
    "disposition", "amaflags", "uniqueid", "userfield", "peeraccount", "linkedid", "sequence"};
constexpr std::array<std::string_view, 3> kAsteriskSignature{"start", "duration", "src"};

// The same record as cdr_adaptive_odbc, cdr_mysql and cdr_pgsql write it in
// the table « cdr » (Asterisk's documentation of its CDR fields, the
// table's columns; FreePBX's cdr module adds did, recordingfile, cnum, cnam,
// outbound_cnum, outbound_cnam, dst_cnam before linkedid): calldate is the
// start; its « Download CSV », a dump of the table, PBXware, Issabel and
// VitalPBX write these names, in this order or another, with or without
// columns of their own.
constexpr std::array<std::string_view, 26> kAsteriskTable{
    "calldate",      "clid",      "src",      "dst",           "dcontext",    "channel",  "dstchannel",
    "lastapp",       "lastdata",  "duration", "billsec",       "disposition", "amaflags", "accountcode",
    "uniqueid",      "userfield", "did",      "recordingfile", "cnum",        "cnam",     "outbound_cnum",
    "outbound_cnam", "dst_cnam",  "linkedid", "peeraccount",   "sequence"};
constexpr std::array<std::string_view, 3> kAsteriskTableSignature{"calldate", "duration", "billsec"};
// linkedid names every channel of one call (Asterisk 1.8 and later);
// uniqueid one channel, where linkedid is not written.
constexpr std::array<std::string_view, 2> kAsteriskCallIds{"linkedid", "uniqueid"};

// FreeSWITCH's mod_cdr_csv, default template (FreeSWITCH documentation,
// « mod_cdr_csv », conf/autoload_configs/cdr_csv.conf.xml): duration from
// start_stamp to end_stamp, billsec from answer_stamp.
constexpr std::array<std::string_view, 15> kFreeSwitch{
    "caller_id_name", "caller_id_number", "destination_number", "context",    "start_stamp",
    "answer_stamp",   "end_stamp",        "duration",           "billsec",    "hangup_cause",
    "uuid",           "bleg_uuid",        "accountcode",        "read_codec", "write_codec"};
constexpr std::array<std::string_view, 3> kFreeSwitchSignature{"start_stamp", "duration", "caller_id_number"};
// The channel variables under their own names, as the sql template and
// mod_cdr_pg_csv or mod_odbc_cdr write them with a header: the times as
// stamps or as Unix epochs (FreeSWITCH documentation, « Channel Variables »:
// start_stamp, start_epoch, duration, billsec).
constexpr std::array<std::string_view, 3> kFreeSwitchStamps{"start_stamp", "duration", "billsec"};
constexpr std::array<std::string_view, 3> kFreeSwitchEpochs{"start_epoch", "duration", "billsec"};
constexpr std::array<std::string_view, 1> kFreeSwitchCallIds{"uuid"};

// 3CX's CDR log (3CX documentation, « CDR output »: the fields of its
// default template).
constexpr std::array<std::string_view, 27> k3cx{"historyid",         "callid",         "duration",
                                                "time-start",        "time-answered",  "time-end",
                                                "reason-terminated", "from-no",        "to-no",
                                                "from-dn",           "to-dn",          "dial-no",
                                                "reason-changed",    "final-number",   "final-dn",
                                                "bill-code",         "bill-rate",      "bill-cost",
                                                "bill-name",         "chain",          "from-type",
                                                "to-type",           "final-type",     "from-dispname",
                                                "to-dispname",       "final-dispname", "missed-queue-calls"};

constexpr std::array<std::string_view, 3> k3cxSignature{"time-start", "time-end", "callid"};
constexpr std::array<std::string_view, 1> k3cxCallIds{"callid"};

// Cisco Unified CM's CDR flat file (Cisco, « Call Detail Records
// Administration Guide », CDR field descriptions): a line of names, a line
// of types, Unix seconds in UTC.
constexpr std::array<std::string_view, 1> kCucm{"cdrRecordType"};
constexpr std::array<std::string_view, 2> kCucmSignature{"dateTimeOrigination", "dateTimeDisconnect"};
constexpr std::array<std::string_view, 1> kCucmCallIds{"globalCallID_callId"};

// Avaya IP Office SMDR (Avaya, « IP Office SMDR », SMDR fields): the
// occupancy is the ring time then the connected time from Call Start.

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

constexpr std::array<std::string_view, 3> kIpOfficeSignature{"Call Start", "Connected Time", "Ring Time"};
constexpr std::array<std::string_view, 1> kIpOfficeCallIds{"Call ID"};

// Microsoft Teams' PSTN call log, as Microsoft Graph's getPstnCalls and the
// Teams admin center export it (Microsoft Graph documentation,
// « pstnCallLogRow »): startDateTime and endDateTime in UTC; duration is
// the same span in seconds; callId names the call, id the row.
constexpr std::array<std::string_view, 2> kTeamsSignature{"startDateTime", "endDateTime"};
constexpr std::array<std::string_view, 1> kTeamsCallIds{"callId"};

// Yeastar's P-Series and S-Series CDR export (Yeastar documentation, « Call
// Detail Records »: Time, Call From, Call To, Call Duration(s), Ring
// Duration(s), Talk Duration(s), Status, Reason, Source Trunk, Destination
// Trunk, Communication Type…): the call from Time for Call Duration(s), its
// ringing and talking together. No column names the call.
constexpr std::array<std::string_view, 3> kYeastarSignature{"Call From", "Call To", "Call Duration(s)"};
// Source Trunk: "The call was received via which trunk"; Destination
// Trunk: "The call was sent out via which trunk" (the same documentation).
constexpr std::array<std::string_view, 2> kYeastarTrunks{"Source Trunk", "Destination Trunk"};

// Asterisk's AMI « Cdr » event (Asterisk documentation, « ManagerEvent_Cdr »:
// AccountCode, Source, Destination, …, StartTime, AnswerTime, EndTime,
// Duration, BillableSeconds, Disposition, AMAFlags, UniqueID, UserField),
// as an application logs the events it receives, one JSON object a line:
// Duration from StartTime, as in Master.csv.
constexpr std::array<std::string_view, 3> kAmiSignature{"StartTime", "Duration", "BillableSeconds"};
constexpr std::array<std::string_view, 1> kAmiCallIds{"UniqueID"};

// A SIP gateway's text CDR, a record a line of name='value' fields after
// the record's time and kind ("…,END,SessionId='…',LegId='…',StartTime=
// '1573455130',ConnectedTime='0',EndTime='…',FreedTime='…',Duration='0',…"):
// StartTime and EndTime in Unix seconds bound the leg; Duration counts its
// connected part only; SessionId names the call, LegId the leg.
constexpr std::array<std::string_view, 3> kGatewaySignature{"StartTime", "EndTime", "LegId"};
constexpr std::array<std::string_view, 1> kGatewayCallIds{"SessionId"};

// 3CX's call reports, versions 16 to 20 (3CX documentation, « Call
// Reports »: Call Time, Call ID, From, To, Direction, Status, Ringing,
// Talking, Cost…; some versions add Total Duration): from Call Time for the
// ringing and talking, in h:mm:ss, the Total Duration where it is written.
constexpr std::array<std::string_view, 2> k3cxTotalSignature{"Call Time", "Total Duration"};
constexpr std::array<std::string_view, 3> k3cxReportSignature{"Call Time", "Ringing", "Talking"};
constexpr std::array<std::string_view, 1> k3cxReportCallIds{"Call ID"};

// Grandstream UCM's CDR export (Grandstream, « UCM CDR »: the fields of its
// CDR API under the export's names: Start Time, Answer Time, End Time, Call
// Time for duration, Talk Time for billsec, Call Status, Session…): a main
// record and its sub-records share the Session of their call.
constexpr std::array<std::string_view, 3> kGrandstreamSignature{"Start Time", "End Time", "Session"};
constexpr std::array<std::string_view, 1> kGrandstreamCallIds{"Session"};

// Zoom Phone's call logs (Zoom Phone API, « Get account's call logs »:
// id, call_id, date_time, duration in seconds, direction, result…).
constexpr std::array<std::string_view, 3> kZoomSignature{"date_time", "duration", "call_id"};
constexpr std::array<std::string_view, 1> kZoomCallIds{"call_id"};

// RingCentral's call log (RingCentral API, « CallLogRecord »: startTime in
// ISO 8601, duration in seconds, sessionId and telephonySessionId of the
// call, one record a party).
constexpr std::array<std::string_view, 3> kRingCentralSignature{"startTime", "duration", "sessionId"};
constexpr std::array<std::string_view, 2> kRingCentralCallIds{"telephonySessionId", "sessionId"};

// Twilio's calls, as its REST API lists them (Twilio documentation, « Call
// resource »: sid, parent_call_sid, start_time and end_time in RFC 2822
// form, duration in seconds): a child leg names its parent call.
constexpr std::array<std::string_view, 3> kTwilioSignature{"start_time", "end_time", "parent_call_sid"};
constexpr std::array<std::string_view, 1> kTwilioCallIds{"sid"};

// Blocked for lack of a channel. Asterisk's disposition CONGESTION
// (Asterisk documentation, CDR fields: ANSWERED, NO ANSWER, BUSY, FAILED,
// CONGESTION; FAILED has other causes, and is not taken). FreeSWITCH's
// hangup causes NORMAL_CIRCUIT_CONGESTION (Q.850 cause 34, « no
// circuit/channel available », which a SIP 503 maps to) and
// SWITCH_CONGESTION (42) (FreeSWITCH documentation, « Hangup Cause Code
// Table »). Cisco Unified CM's origCause_value and destCause_value, the
// same Q.850 causes 34 and 42 (Cisco, « Call Detail Records Administration
// Guide », call termination cause codes).
constexpr std::array<std::string_view, 1> kCongestion{"CONGESTION"};
constexpr std::array<BlockedValues, 1> kAsteriskBlocked{{{"disposition", kCongestion}}};
constexpr std::array<BlockedValues, 1> kAmiBlocked{{{"Disposition", kCongestion}}};
constexpr std::array<std::string_view, 2> kNoChannelCauses{"NORMAL_CIRCUIT_CONGESTION", "SWITCH_CONGESTION"};
constexpr std::array<BlockedValues, 1> kFreeSwitchBlocked{{{"hangup_cause", kNoChannelCauses}}};
constexpr std::array<std::string_view, 2> kNoChannelCodes{"34", "42"};
constexpr std::array<BlockedValues, 2> kCucmBlocked{
    {{"origCause_value", kNoChannelCodes}, {"destCause_value", kNoChannelCodes}}};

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

// A layout always written with its header has no column order of its own.
constexpr std::span<const std::string_view> kHeaderOnly{};
constexpr std::span<const std::string_view> kNoTrunks{};

constexpr std::array<ExportFormat, 18> kFormats{{
    {"asterisk", "Master.csv", kAsterisk, 18, 21, false, kAsteriskSignature, "start", "duration", "", "",
     "disposition", AsteriskDisposition, kAsteriskCallIds, kNoTrunks, kAsteriskBlocked},
    {"asterisk", "table CDR", kAsteriskTable, 16, 64, false, kAsteriskTableSignature, "calldate", "duration",
     "", "", "disposition", AsteriskDisposition, kAsteriskCallIds, kNoTrunks, kAsteriskBlocked},
    {"freeswitch", "mod_cdr_csv", kFreeSwitch, 15, 15, false, kFreeSwitchSignature, "start_stamp", "duration",
     "", "", "hangup_cause", HangupCause, kFreeSwitchCallIds, kNoTrunks, kFreeSwitchBlocked},
    {"freeswitch", "CDR", kHeaderOnly, 0, 0, true, kFreeSwitchStamps, "start_stamp", "duration", "", "", "",
     nullptr, kFreeSwitchCallIds, kNoTrunks, kFreeSwitchBlocked},
    {"freeswitch", "CDR en temps Unix", kHeaderOnly, 0, 0, true, kFreeSwitchEpochs, "start_epoch", "duration",
     "", "", "", nullptr, kFreeSwitchCallIds, kNoTrunks, kFreeSwitchBlocked},
    {"3cx", "journal CDR", k3cx, 27, 27, false, k3cxSignature, "time-start", "", "time-end", "",
     "reason-terminated", Reason, k3cxCallIds},
    {"cucm", "fichier CDR", kCucm, 1, 1000, true, kCucmSignature, "dateTimeOrigination", "",
     "dateTimeDisconnect", "", "", nullptr, kCucmCallIds, kNoTrunks, kCucmBlocked},
    {"ipoffice", "SMDR", kIpOffice, 30, 35, false, kIpOfficeSignature, "Call Start", "Connected Time", "",
     "Ring Time", "Direction", Direction, kIpOfficeCallIds},
    {"teams", "journal des appels RTC", kHeaderOnly, 0, 0, true, kTeamsSignature, "startDateTime", "",
     "endDateTime", "", "", nullptr, kTeamsCallIds},
    {"passerelle", "CDR texte nom='valeur'", kHeaderOnly, 0, 0, true, kGatewaySignature, "StartTime", "",
     "EndTime", "", "", nullptr, kGatewayCallIds},
    {"yeastar",
     "export des CDR",
     kHeaderOnly,
     0,
     0,
     true,
     kYeastarSignature,
     "Time",
     "Call Duration(s)",
     "",
     "",
     "",
     nullptr,
     {},
     kYeastarTrunks},
    {"asterisk", "événements Cdr de l'AMI", kHeaderOnly, 0, 0, true, kAmiSignature, "StartTime", "Duration",
     "", "", "", nullptr, kAmiCallIds, kNoTrunks, kAmiBlocked},
    {"3cx", "rapport d'appels à durée totale", kHeaderOnly, 0, 0, true, k3cxTotalSignature, "Call Time",
     "Total Duration", "", "", "", nullptr, k3cxReportCallIds},
    {"3cx", "rapport d'appels", kHeaderOnly, 0, 0, true, k3cxReportSignature, "Call Time", "Talking", "",
     "Ringing", "", nullptr, k3cxReportCallIds},
    {"grandstream", "export des CDR", kHeaderOnly, 0, 0, true, kGrandstreamSignature, "Start Time", "",
     "End Time", "", "", nullptr, kGrandstreamCallIds},
    {"zoom", "journal des appels", kHeaderOnly, 0, 0, true, kZoomSignature, "date_time", "duration", "", "",
     "", nullptr, kZoomCallIds},
    {"ringcentral", "journal des appels", kHeaderOnly, 0, 0, true, kRingCentralSignature, "startTime",
     "duration", "", "", "", nullptr, kRingCentralCallIds},
    {"twilio", "appels de l'API REST", kHeaderOnly, 0, 0, true, kTwilioSignature, "start_time", "",
     "end_time", "", "", nullptr, kTwilioCallIds},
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

const ExportFormat* RecogniseRow(const std::vector<std::string_view>& fields, std::string_view name) {
  const ExportFormat* found = nullptr;
  for (const ExportFormat& format : kFormats) {
    if ((!name.empty() && format.name != name) || !Fits(format, fields)) continue;
    if (found) return nullptr;
    found = &format;
  }
  return found;
}

const ExportFormat* RecogniseHeader(const std::vector<std::string_view>& header, std::string_view name) {
  for (const ExportFormat& format : kFormats) {
    if (!name.empty() && format.name != name) continue;
    if (std::all_of(format.signature.begin(), format.signature.end(),
                    [&](std::string_view column) { return Named(header, column); }))
      return &format;
  }
  return nullptr;
}

std::string FormatLayouts(std::string_view name) {
  std::string layouts;
  for (const ExportFormat& format : kFormats)
    if (format.name == name) layouts.append(layouts.empty() ? "" : ", ").append(format.source);
  return layouts;
}

namespace {

// The names of the formats some layout of which `wanted` picks, each once.
std::string NamesOf(bool (*wanted)(const ExportFormat&)) {
  std::string names;
  std::vector<std::string_view> named;
  for (const ExportFormat& format : kFormats) {
    if (!wanted(format) || std::find(named.begin(), named.end(), format.name) != named.end()) continue;
    named.push_back(format.name);
    names.append(names.empty() ? "" : ", ").append(format.name);
  }
  return names;
}

}  // namespace

std::string FormatNames() {
  return NamesOf([](const ExportFormat&) { return true; });
}

std::string TrunkFormatNames() {
  return NamesOf([](const ExportFormat& format) { return !format.trunks.empty(); });
}

std::string BlockedFormatNames() {
  return NamesOf([](const ExportFormat& format) { return !format.blocked.empty(); });
}

}  // namespace lignomat::records
