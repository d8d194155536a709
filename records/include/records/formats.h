// SPDX-License-Identifier: GPL-3.0-or-later
// The call-record exports of the PBXs engineers have, with the columns each
// writes and the occupancy read from them:
//   asterisk   cdr_csv's Master.csv, no header, 18 to 21 columns: accountcode,
//              src, dst, dcontext, clid, channel, dstchannel, lastapp,
//              lastdata, start, answer, end, duration, billsec, disposition,
//              amaflags, uniqueid, userfield[, peeraccount, linkedid,
//              sequence]; from start for duration (the whole leg, ringing
//              included).
//   freeswitch mod_cdr_csv's default template, no header, 15 columns:
//              caller_id_name, caller_id_number, destination_number,
//              context, start_stamp, answer_stamp, end_stamp, duration,
//              billsec, hangup_cause, uuid, bleg_uuid, accountcode,
//              read_codec, write_codec; from start_stamp for duration.
//   3cx        the CDR log, no header, 27 columns: historyid, callid,
//              duration, time-start, time-answered, time-end,
//              reason-terminated, from-no, to-no, from-dn, to-dn, dial-no,
//              reason-changed, final-number, final-dn, bill-code, bill-rate,
//              bill-cost, bill-name, chain, from-type, to-type, final-type,
//              from-dispname, to-dispname, final-dispname,
//              missed-queue-calls; from time-start to time-end.
//   cucm       Cisco Unified CM's CDR flat file: a line of names, then a line
//              of types (INTEGER, VARCHAR(50)…) that is no record; Unix
//              seconds in UTC; from dateTimeOrigination to
//              dateTimeDisconnect.
//   ipoffice   Avaya IP Office SMDR, with or without its header, 30 to 35
//              columns: Call Start, Connected Time, Ring Time, Caller,
//              Direction, Called Number, Dialled Number, Account, Is
//              Internal, Call ID, Continuation, Party1Device, Party1Name,
//              Party2Device, Party2Name, Hold Time, Park Time, AuthValid,
//              AuthCode, User Charged, Call Charge, Currency, Amount at Last
//              User Change, Call Units, Units at Last User Change, Cost per
//              Unit, Mark Up, External Targeting Cause, External Targeter
//              Id, External Targeted Number[, Calling Party Server IP
//              Address, Unique Call ID for the Caller Extension, Called
//              Party Server IP Address, Unique Call ID for the Called
//              Extension, SMDR Record Time]; from Call Start for Ring Time
//              plus Connected Time.
// A file without a header line is recognised when its first row fits
// exactly one of the formats without a header: its number of columns, a
// time where the format has its start, and a disposition where the format
// has one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lignomat::records {

struct ExportFormat {
  std::string_view name;                      // "asterisk", as --format names it
  std::string_view source;                    // "Master.csv, sans en-tête"
  std::span<const std::string_view> columns;  // in order; the first of them when the file has a header
  std::size_t fewest;                         // columns a row has
  std::size_t most;
  bool header;             // always written with a header line (and what follows it)
  std::string_view start;  // the columns of the occupancy
  std::string_view duration;
  std::string_view end;
  std::string_view ring;  // a second duration added to the first
  // The column of the call's outcome and whether a value is one; none when
  // `disposition` is empty.
  std::string_view disposition;
  bool (*isDisposition)(std::string_view value);
};

std::span<const ExportFormat> ExportFormats();

// The format named, or nullptr.
const ExportFormat* FindFormat(std::string_view name);

// The format without a header whose shape the first row fits, when exactly
// one does; or nullptr.
const ExportFormat* RecogniseRow(const std::vector<std::string_view>& fields);

// The format whose header this is (its start and occupancy columns named),
// or nullptr.
const ExportFormat* RecogniseHeader(const std::vector<std::string_view>& header);

// "asterisk, freeswitch, 3cx, cucm, ipoffice"
std::string FormatNames();

}  // namespace lignomat::records
