// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chunked_text.h"
#include "records/formats.h"

namespace lignomat::records {
namespace {

using TextSource = testing_support::ChunkedText<ByteSource>;

const WallClock kUtc;
constexpr std::int64_t kDay = 86'400'000;

// Reads files into `calls`, then finishes; the first header problem if any.
std::optional<HeaderProblem> ReadInto(CallRecords& calls, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    TextSource source(text);
    CsvReader reader(source, std::nullopt);
    CsvRecord record;
    if (!reader.Next(record)) return HeaderProblem{"vide", false};
    if (auto problem = calls.StartFile("appels.csv", record)) return problem;
    while (reader.Next(record)) calls.Add(record);
  }
  calls.Finish();
  return std::nullopt;
}

std::optional<HeaderProblem> ReadInto(CallRecords& calls, const std::string& text) {
  return ReadInto(calls, std::vector<std::string>{text});
}

// What a set of calls comes to: the counts, and each hour.
std::string Outcome(const CallRecords& calls) {
  std::string outcome = std::to_string(calls.Read()) + " lus, " + std::to_string(calls.Used()) +
                        " retenus, " + std::to_string(calls.WithoutTime()) + " sans heure, " +
                        std::to_string(calls.LeftOut()) + " écartés, " + std::to_string(calls.Calls()) +
                        " appels;";
  // Appended piece by piece: GCC 12 warns of an overlap that is none in
  // " " + std::to_string(…) at -O2.
  for (std::size_t kind = 0; kind < kRefusalKinds; ++kind)
    outcome.append(" ").append(std::to_string(calls.Refusals().Of(static_cast<Refusal>(kind))));
  const auto hours = [&outcome](const TrafficRecorder& traffic) {
    for (const HourTraffic& hour : traffic.Hours()) {
      outcome.append("\n").append(FormatTime(hour.start)).append(" ").append(std::to_string(hour.calls));
      outcome.append(" ").append(std::to_string(hour.occupied)).append(" ").append(std::to_string(hour.peak));
    }
  };
  hours(calls.Traffic());
  for (const auto& [name, traffic] : calls.Groups().Groups()) {
    outcome.append("\ngroupe « ").append(name).append(" »");
    hours(traffic);
  }
  return outcome;
}

ColumnOptions Columns(std::optional<std::string> start, std::optional<std::string> duration,
                      std::optional<std::string> end = std::nullopt) {
  ColumnOptions options;
  options.start = std::move(start);
  options.duration = std::move(duration);
  options.end = std::move(end);
  return options;
}

// Each refusal counted under its reason; the rows of other groups left
// out; the first rows named with their line and column.
TEST(CallRecords, RowsRefusedAreCountedByReason) {
  ColumnOptions options;
  options.where = {{"groupe", "A", false}};
  CallRecords calls(options, 3'600'000, kUtc);
  const char* text =
      "start,duration,groupe\n"
      "2026-12-16 09:00:00,60,A\n"        // used
      "2026-12-16 09:00:00,60,B\n"        // left out
      "16/12/2026 9h00,60,A\n"            // unreadable start
      "2026-12-16 09:00:00,1 min,A\n"     // unreadable duration
      "2026-12-16 09:00:00,-5,A\n"        // negative
      "2026-12-16 09:00:00,3601,A\n"      // beyond the maximum of an hour
      "2026-12-16 09:00:00,60\n"          // no group column
      "0,60,A\n"                          // no time: never connected
      "2026-12-16 09:00:00,1:00:00,A\n";  // used: exactly the maximum
  ASSERT_EQ(ReadInto(calls, text), std::nullopt);
  EXPECT_EQ(calls.Read(), 9u);
  EXPECT_EQ(calls.Used(), 2u);
  EXPECT_EQ(calls.LeftOut(), 1u);
  EXPECT_EQ(calls.WithoutTime(), 1u);
  EXPECT_EQ(calls.Refusals().InAll(), 5u);
  for (Refusal reason : {Refusal::BadStart, Refusal::BadDuration, Refusal::NegativeDuration,
                         Refusal::OverMaximum, Refusal::MissingColumn})
    EXPECT_EQ(calls.Refusals().Of(reason), 1u) << RefusalText(reason);
  ASSERT_EQ(calls.Refusals().Named().size(), 5u);
  const RefusedRow& first = calls.Refusals().Named().front();
  EXPECT_EQ(first.source, "appels.csv");
  EXPECT_EQ(first.line, 4u);
  EXPECT_EQ(first.column, "start");
  EXPECT_EQ(first.reason, Refusal::BadStart);
  EXPECT_EQ(first.text, "16/12/2026 9h00");
}

TEST(CallRecords, EndColumnsAndTheirRefusals) {
  CallRecords calls(Columns("1", {}, "2"), kDay, kUtc);
  ASSERT_EQ(ReadInto(calls,
                     "a,b\n2026-12-16 09:00:00,2026-12-16 09:03:00\n2026-12-16 09:00:00,2026-12-16 08:59:00\n"
                     "2026-12-16 09:00:00,demain\n\"x\n"),
            std::nullopt);
  EXPECT_EQ(calls.Used(), 1u);
  EXPECT_EQ(calls.Refusals().Of(Refusal::EndBeforeStart), 1u);
  EXPECT_EQ(calls.Refusals().Of(Refusal::BadEnd), 1u);
  EXPECT_EQ(calls.Refusals().Of(Refusal::Unreadable), 1u);  // an unclosed quote at the end
  EXPECT_EQ(calls.Traffic().Hours().front().occupied, 180'000);
}

// Rows in any order, files in any order: the same counts and hours. The
// first row of the file as written is a call that never connected (time
// 0), which once anchored the period in 1970.
TEST(CallRecords, NothingDependsOnTheOrderOfRowsOrFiles) {
  const std::string header = "start,end,canal\n";
  const std::vector<std::string> rows{
      "0,0,\n",
      "1541451942,1541451991,SIP/a-1\n",
      "2018-11-05 21:05:00Z,2018-11-05T21:45:00Z,SIP/a-1\n",
      "05/11/2018 22:00,05/11/2018 22:10,SIP/b-2\n",
      "11/05/2018 23:00,11/05/2018 23:30,SIP/b-3\n",  // read day first: 11 May
      "2018-11-05 22:30:00,2018-11-05 22:29:00,SIP/c-4\n",
      "2018-11-05 20:59:00,,SIP/c-5\n",
      "2018-11-05 21:10:00,2018-11-05 21:20:00,\n",
  };
  ColumnOptions options;
  options.merge = "canal";
  options.where = {{"canal", "SIP/*", false}, {"canal", "", false}, {"canal", "SIP/b-3", true}};
  options.group = GroupOption{"canal", GroupPattern::Read("SIP/{*}-*"), "canal:SIP/{*}-*"};
  std::string expected;
  std::mt19937 random(7);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<std::string> shuffled = rows;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    const std::size_t cut = trial % rows.size();
    std::string first = header, second = header;
    for (std::size_t i = 0; i < shuffled.size(); ++i) (i < cut ? first : second) += shuffled[i];
    CallRecords calls(options, kDay, kUtc);
    ASSERT_EQ(ReadInto(calls, trial % 2 ? std::vector{first, second} : std::vector{second, first}),
              std::nullopt);
    if (trial == 0) expected = Outcome(calls);
    EXPECT_EQ(Outcome(calls), expected) << trial;
  }
  // 8 read; left out: SIP/b-3; without time: the first row and SIP/c-5
  // (no end); refused: SIP/c-4 (end before start); 4 used, in
  // 3 calls: SIP/a-1 from 21:05:00 to 21:45, the row without a channel
  // (21:10–21:20), SIP/b-2 (22:00–22:10); each in the group its channel
  // names, the row without one in the group with no name.
  EXPECT_EQ(expected,
            "8 lus, 4 retenus, 2 sans heure, 1 écartés, 3 appels; 0 0 0 0 0 0 1 0 0 0\n"
            "2018-11-05 21:00 2 3000000 2\n2018-11-05 22:00 1 600000 1\n"
            "groupe «  »\n2018-11-05 21:00 1 600000 1\n"
            "groupe « a »\n2018-11-05 21:00 1 2400000 1\n"
            "groupe « b »\n2018-11-05 22:00 1 600000 1");
}

// Dates day and month first: each file shows its order, or leaves it to
// day first; rows only the losing order reads are refused as contrary.
TEST(CallRecords, EachFileShowsItsDateOrder) {
  const auto read = [](const std::string& rows, std::optional<DateOrder> order = std::nullopt) {
    ColumnOptions options;
    options.dateOrder = order;
    auto calls = std::make_unique<CallRecords>(options, kDay, kUtc);
    EXPECT_EQ(ReadInto(*calls, "start,duration\n" + rows), std::nullopt);
    return calls;
  };
  const auto open = read("03/09/2021 10:00,60\n04/09/2021 10:00,60\n");
  EXPECT_TRUE(open->DateOrderOpen());
  EXPECT_EQ(FormatTime(open->Traffic().Hours().front().start), "2021-09-03 10:00");
  const auto us = read("03/09/2021 10:00,60\n12/13/2021 10:00,60\n");
  EXPECT_FALSE(us->DateOrderOpen());
  EXPECT_EQ(us->Used(), 2u);
  EXPECT_EQ(FormatTime(us->Traffic().Hours().front().start), "2021-03-09 10:00");
  const auto mixed =
      read("13/09/2021 10:00,60\n12/13/2021 10:00,60\n14/09/2021 10:00,60\n2021-09-15 10:00,60\n");
  EXPECT_EQ(mixed->Used(), 3u);
  EXPECT_EQ(mixed->Refusals().Of(Refusal::ContraryDate), 1u);
  ASSERT_EQ(mixed->Refusals().Named().size(), 1u);
  EXPECT_EQ(mixed->Refusals().Named().front().line, 3u);
  EXPECT_EQ(mixed->Refusals().Named().front().text, "12/13/2021 10:00");
  const auto forced = read("13/09/2021 10:00,60\n12/13/2021 10:00,60\n", DateOrder::MonthFirst);
  EXPECT_EQ(forced->Used(), 1u);
  EXPECT_EQ(forced->Refusals().Of(Refusal::BadStart), 1u);
}

// Hours beyond the bound stop the reading, whatever the order.
TEST(CallRecords, BeyondTheHoursHeldTheReadingStops) {
  for (const char* rows : {"1990-01-01 00:00:00,60\n2026-12-16 09:00:00,60\n",
                           "2026-12-16 09:00:00,60\n1990-01-01 00:00:00,60\n"}) {
    CallRecords calls({}, kDay, kUtc);
    ASSERT_EQ(ReadInto(calls, std::string("start,duration\n") + rows), std::nullopt);
    ASSERT_TRUE(calls.Stopped().has_value()) << rows;
    EXPECT_NE(calls.Stopped()->find("plus de dix ans"), std::string::npos);
  }
}

// --group alone: the trunk a call came in by or went out by, where the
// format names them; a row short of the group column is refused; a layout
// with no trunk column needs the column named.
TEST(CallRecords, GroupsByTrunk) {
  ColumnOptions options;
  options.group = GroupOption{};
  CallRecords yeastar(options, kDay, kUtc);
  ASSERT_EQ(ReadInto(yeastar,
                     "Time,Call From,Call To,Call Duration(s),Source Trunk,Destination Trunk\n"
                     "2026-12-16 09:00:00,0612345678,1001,60,orange,\n"
                     "2026-12-16 09:10:00,1002,0498765432,120,,sfr\n"
                     "2026-12-16 09:20:00,1001,1002,30,,\n"
                     "2026-12-16 09:30:00,1001,0498765432,30\n"),
            std::nullopt);
  std::string groups;
  for (const auto& [name, traffic] : yeastar.Groups().Groups())
    groups.append(name).append(":").append(std::to_string(traffic.Calls())).append(" ");
  EXPECT_EQ(groups, ":1 orange:1 sfr:1 ");
  EXPECT_EQ(yeastar.Refusals().Of(Refusal::MissingColumn), 1u);

  CallRecords plain(options, kDay, kUtc);
  const auto problem = ReadInto(plain, "start,duration\n2026-12-16 09:00:00,60\n");
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->usage);
  EXPECT_NE(problem->message.find("--group=COLONNE"), std::string::npos) << problem->message;
}

// --blocked alone: the format's value for a call that found no channel; a
// blocked call is counted where it was tried and occupies nothing, in its
// group too; a layout that says none needs the column named.
TEST(CallRecords, BlockedCallsCountedApart) {
  ColumnOptions options;
  options.blocked.emplace();
  options.group = GroupOption{"dstchannel", GroupPattern::Read("*/{*}-*"), "dstchannel:*/{*}-*"};
  CallRecords calls(options, kDay, kUtc);
  ASSERT_EQ(ReadInto(calls,
                     "calldate,dstchannel,disposition,duration,billsec\n"
                     "2026-12-16 09:00:00,PJSIP/orange-1,ANSWERED,600,590\n"
                     "2026-12-16 09:20:00,PJSIP/orange-2,CONGESTION,3,0\n"
                     "2026-12-16 09:50:00,PJSIP/sfr-3,CONGESTION,0,0\n"),
            std::nullopt);
  EXPECT_EQ(calls.Used(), 3u);
  EXPECT_EQ(calls.Blocked(), 2u);
  const std::vector<HourTraffic> hours = calls.Traffic().Hours();
  ASSERT_EQ(hours.size(), 1u);
  EXPECT_EQ(hours[0].occupied, 600'000);
  EXPECT_EQ(hours[0].calls, 1u);
  EXPECT_EQ(hours[0].blocked[1] + hours[0].blocked[3], 2u);
  EXPECT_EQ(calls.Groups().Groups().at("sfr").Hours()[0].blocked[3], 1u);

  CallRecords plain(options, kDay, kUtc);
  const auto problem = ReadInto(plain, "start,duration,dstchannel\n2026-12-16 09:00:00,60,PJSIP/a-1\n");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->message.find("--blocked=COLONNE=MOTIF"), std::string::npos) << problem->message;
}

// The exports as their makers document them, each read by the meaning of
// its columns: the reading the summary names, and the occupancy taken.
TEST(CallRecords, ExportsRecognisedByWhatTheirColumnsMean) {
  const std::string freepbx =
      "calldate,clid,src,dst,dcontext,channel,dstchannel,lastapp,lastdata,duration,billsec,disposition,"
      "amaflags,accountcode,uniqueid,userfield,did,recordingfile,cnum,cnam,outbound_cnum,outbound_cnam,"
      "dst_cnam,linkedid,peeraccount,sequence";
  const std::string freepbxRow =
      "2026-12-16 09:00:00,\"\"\"Bob\"\" <201>\",201,0140000001,from-internal,PJSIP/201-00000001,"
      "PJSIP/trunk-00000002,Dial,PJSIP/trunk,120,100,ANSWERED,3,,1765875600.1,,,,201,Bob,,,,1765875600.1,,2";
  const struct {
    std::string text;
    const char* reading;
    std::int64_t occupied;  // in the first hour, ms
  } cases[] = {
      {freepbx + "\n" + freepbxRow + "\n",
       "format : asterisk (table CDR, en-tête) ; occupation : calldate + duration", 120'000},
      {freepbxRow + "\n", "format : asterisk (table CDR, sans en-tête) ; occupation : calldate + duration",
       120'000},
      {"id,uniqueid,billsec,CallDate,duration,disposition,server\n7,1.1,100,2026-12-16 "
       "09:00:00,120,ANSWERED,a\n",
       "format : asterisk (table CDR, en-tête) ; occupation : CallDate + duration", 120'000},
      {"AcctId,accountcode,src,dst,dcontext,clid,channel,dstchannel,lastapp,lastdata,start,answer,end,"
       "duration,"
       "billsec,disposition,amaflags,uniqueid\n1,,201,202,ctx,201,PJSIP/201-1,,Dial,,2026-12-16 "
       "09:00:00,,2026-12-16 09:02:00,120,0,NO ANSWER,3,1.1\n",
       "format : asterisk (Master.csv, en-tête) ; occupation : start + duration", 120'000},
      {"uuid,start_stamp,answer_stamp,end_stamp,duration,billsec,hangup_cause\n"
       "a-1,2026-12-16 09:00:00,2026-12-16 09:00:20,2026-12-16 09:02:00,120,100,NORMAL_CLEARING\n",
       "format : freeswitch (CDR, en-tête) ; occupation : start_stamp + duration", 120'000},
      {"start_epoch,end_epoch,duration,billsec,uuid\n1765875600,1765875720,120,100,a-1\n",
       "format : freeswitch (CDR en temps Unix, en-tête) ; occupation : start_epoch + duration", 120'000},
      {"id,callId,userPrincipalName,startDateTime,endDateTime,duration,charge\n"
       "9f,c-1,a@b.fr,2026-12-16T09:00:00Z,2026-12-16T09:02:00Z,120,0\n",
       "format : teams (journal des appels RTC, en-tête) ; occupation : de startDateTime à endDateTime",
       120'000},
      {"start,billsec\n2026-12-16 09:00:00,120\n", "occupation : start + billsec", 120'000},
      {"ID,Time,Call From,Call To,Call Duration(s),Ring Duration(s),Talk Duration(s),Status\n"
       "7,2026-12-16 09:00:00,201,0155550100,120,20,100,ANSWERED\n",
       "format : yeastar (export des CDR, en-tête) ; occupation : Time + Call Duration(s)", 120'000},
      {"Call Time,Call ID,From,To,Direction,Status,Ringing,Talking,Cost\n"
       "2026-12-16T09:00:00,00012-1,0155550100,Accueil (800),Inbound,Answered,00:00:20,00:01:40,0.00\n",
       "format : 3cx (rapport d'appels, en-tête) ; occupation : Call Time + Ringing + Talking", 120'000},
      {"Call Time,Call ID,From,To,Status,Ringing,Talking,Total Duration\n"
       "2026-12-16T09:00:00,00012-1,0155550100,800,Answered,00:00:20,00:01:30,0:02:00\n",
       "format : 3cx (rapport d'appels à durée totale, en-tête) ; occupation : Call Time + Total Duration",
       120'000},
      {"CDR,Session,Call Type,Caller Number,Start Time,Answer Time,End Time,Call Time,Talk Time,Call Status\n"
       "main_cdr,1765875600.7,Inbound,0155550100,2026-12-16 09:00:00,,2026-12-16 09:02:00,120,100,ANSWERED\n",
       "format : grandstream (export des CDR, en-tête) ; occupation : de Start Time à End Time", 120'000},
      {"sid,parent_call_sid,status,start_time,end_time,duration\n"
       "CA1,,completed,\"Wed, 16 Dec 2026 09:00:00 +0000\",\"Wed, 16 Dec 2026 09:02:00 +0000\",120\n",
       "format : twilio (appels de l'API REST, en-tête) ; occupation : de start_time à end_time", 120'000},
      {"id,call_id,date_time,duration,direction,result\na1,c1,2026-12-16T09:00:00Z,120,inbound,Call "
       "connected\n",
       "format : zoom (journal des appels, en-tête) ; occupation : date_time + duration", 120'000},
      {"id,sessionId,telephonySessionId,startTime,duration,result\n1,s1,t1,2026-12-16T09:00:00.534Z,120,"
       "Accepted\n",
       "format : ringcentral (journal des appels, en-tête) ; occupation : startTime + duration", 120'000},
      {"2025-12-16 09:02:00.801+0000,END,SessionId='ac67 5dc9',LegId='0x2C67',StartTime='1765875600',"
       "ConnectedTime='0',EndTime='1765875720',Duration='0',MOS='-','-' \n",
       "format : passerelle (CDR texte nom='valeur', sans en-tête) ; occupation : de StartTime à EndTime",
       120'000},
  };
  for (const auto& test : cases) {
    CallRecords calls({}, kDay, kUtc);
    ASSERT_EQ(ReadInto(calls, test.text), std::nullopt) << test.reading;
    ASSERT_EQ(calls.Readings().size(), 1u) << test.reading;
    EXPECT_EQ(*calls.Readings().begin(), test.reading);
    EXPECT_EQ(calls.Used(), 1u) << test.reading;
    ASSERT_FALSE(calls.Traffic().Hours().empty()) << test.reading;
    EXPECT_EQ(calls.Traffic().Hours().front().occupied, test.occupied) << test.reading;
  }
}

// Named fields are read by their names wherever a row writes them; a name
// a row lacks is an empty value.
TEST(CallRecords, NamedFieldsWhereverEachRowWritesThem) {
  CallRecords calls({}, kDay, kUtc);
  ASSERT_EQ(ReadInto(calls,
                     "a,start=2026-12-16 09:00:00,end=2026-12-16 09:01:00,canal=1\n"
                     "b,canal=2,autre=x,end=2026-12-16 09:12:00,start=2026-12-16 09:10:00\n"
                     "c,start=2026-12-16 09:20:00,canal=3\n"),
            std::nullopt);
  EXPECT_EQ(calls.Read(), 3u);
  EXPECT_EQ(calls.Used(), 2u);
  EXPECT_EQ(calls.WithoutTime(), 1u);
  EXPECT_EQ(*calls.Readings().begin(), "occupation : de start à end");
  EXPECT_EQ(calls.Traffic().Hours().front().occupied, 180'000);
}

// A duration and an end say the same thing: the span is the occupancy,
// and the rows whose duration differs by more than a second are counted.
TEST(CallRecords, ADurationAndAnEndSayTheSameThing) {
  CallRecords calls({}, kDay, kUtc);
  ASSERT_EQ(ReadInto(calls,
                     "start,end,duration\n"
                     "2026-12-16 09:00:00,2026-12-16 09:02:00,120\n"
                     "2026-12-16 09:10:00,2026-12-16 09:11:00,61\n"  // within a second
                     "2026-12-16 09:20:00,2026-12-16 09:21:00,40\n"),
            std::nullopt);
  EXPECT_EQ(calls.Used(), 3u);
  EXPECT_EQ(calls.Disagreements(), 1u);
  EXPECT_EQ(*calls.ComparedColumns().begin(), "duration et de start à end");
  EXPECT_EQ(calls.Traffic().Hours().front().occupied, 240'000);
}

// A first line that holds numbers is a row, also without a date (a CUCM
// file without its header, read by column numbers): no call lost.
TEST(CallRecords, AFirstLineOfDataIsARow) {
  CallRecords calls(Columns("4", {}, "5"), kDay, kUtc);
  ASSERT_EQ(ReadInto(calls, "1,2,1001,1541451900,1541451960\n1,2,1002,1541452000,1541452030\n"),
            std::nullopt);
  EXPECT_EQ(calls.Read(), 2u);
  EXPECT_EQ(calls.Used(), 2u);
  EXPECT_EQ(*calls.Readings().begin(), "occupation : de colonne 4 à colonne 5");
}

// What spreadsheets and databases leave: lone CRs, NULL and \N as empty
// values, two-digit years, a totals line.
TEST(CallRecords, TextAsSpreadsheetsLeaveIt) {
  CallRecords calls({}, kDay, kUtc);
  ASSERT_EQ(ReadInto(calls,
                     "start,end\r2026-12-16 09:00:00,2026-12-16 09:01:00\r2026-12-16 09:10:00,NULL\r"
                     "16/12/26 09:20,\\N\r16/12/26 09:30,16/12/26 09:31\rTotals,2\r"),
            std::nullopt);
  EXPECT_EQ(calls.Read(), 5u);
  EXPECT_EQ(calls.Used(), 2u);
  EXPECT_EQ(calls.WithoutTime(), 2u);
  EXPECT_EQ(calls.TotalsLines(), 1u);
  EXPECT_EQ(calls.Refusals().InAll(), 0u);
  EXPECT_TRUE(calls.ShortYearsRead());
  EXPECT_EQ(calls.Traffic().Hours().front().occupied, 120'000);
}

// Rows that share the format's call identifier are said, with their
// figures, whatever their order; --merge counts each call once instead.
TEST(CallRecords, RowsSharingACallIdentifierAreSaid) {
  const std::vector<std::string> rows{
      "2026-12-16 09:00:00,60,30,ANSWERED,1.1,1.1\n", "2026-12-16 09:00:10,50,30,ANSWERED,1.2,1.1\n",
      "2026-12-16 09:00:20,40,30,ANSWERED,1.3,1.1\n", "2026-12-16 09:05:00,60,30,ANSWERED,1.4,1.4\n",
      "2026-12-16 09:06:00,60,30,ANSWERED,1.5,\n",
  };
  const std::string header = "calldate,duration,billsec,disposition,uniqueid,linkedid\n";
  std::mt19937 random(3);
  for (int trial = 0; trial < 6; ++trial) {
    std::vector<std::string> shuffled = rows;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::string first = header, second = header;
    for (std::size_t i = 0; i < shuffled.size(); ++i) (i < 2 ? first : second) += shuffled[i];
    CallRecords calls({}, kDay, kUtc);
    ASSERT_EQ(ReadInto(calls, std::vector{first, second}), std::nullopt);
    ASSERT_TRUE(calls.CallIds().has_value());
    EXPECT_EQ(calls.CallIds()->column, "linkedid");
    EXPECT_EQ(calls.CallIds()->rows, 4u);  // the row without a linkedid is a call of its own
    EXPECT_EQ(calls.CallIds()->values, 2u);
  }
  ColumnOptions merged;
  merged.merge = "linkedid";
  CallRecords calls(merged, kDay, kUtc);
  std::string text = header;
  for (const std::string& row : rows) text += row;
  ASSERT_EQ(ReadInto(calls, text), std::nullopt);
  EXPECT_FALSE(calls.CallIds().has_value());
  EXPECT_EQ(calls.Calls(), 3u);
}

// The same record twice (files concatenated, or one read twice) counts
// once, whichever copy comes first; identical rows without an identifier
// are two calls that started the same second.
TEST(CallRecords, ARecordReadTwiceCountsOnce) {
  const std::string header = "calldate,duration,billsec,uniqueid,channel\n";
  const std::string a = "2026-12-16 09:00:00,60,50,1.1,SIP/a-1\n";
  const std::string b = "2026-12-16 09:00:00,60,50,1.2,SIP/a-2\n";
  const std::string b2 = "2026-12-16 09:00:00,60,50,1.2,SIP/b-3\n";  // another leg of 1.2: no copy
  for (const auto& files :
       {std::vector{header + a + b, header + b + b2 + a}, std::vector{header + b + b2 + a, header + a + b}}) {
    CallRecords calls({}, kDay, kUtc);
    ASSERT_EQ(ReadInto(calls, files), std::nullopt);
    EXPECT_EQ(calls.Read(), 5u);
    EXPECT_EQ(calls.Used(), 3u);
    EXPECT_EQ(calls.Refusals().Of(Refusal::Duplicate), 2u);
    EXPECT_EQ(calls.Traffic().Hours().front().occupied, 180'000);
  }
  CallRecords plain({}, kDay, kUtc);
  ASSERT_EQ(ReadInto(plain, "start,duration\n2026-12-16 09:00:00,60\n2026-12-16 09:00:00,60\n"),
            std::nullopt);
  EXPECT_EQ(plain.Used(), 2u);
}

// --merge joins no rows on an empty or zero identifier, and a call so
// joined that lasts beyond the maximum is refused with its rows.
TEST(CallRecords, MergingNeedsAnIdentifierAndKeepsTheMaximum) {
  ColumnOptions options;
  options.merge = "id";
  CallRecords calls(options, 3'600'000, kUtc);
  ASSERT_EQ(ReadInto(calls,
                     "start,duration,id\n"
                     "2026-12-16 09:00:00,3,0\n2026-12-16 15:00:00,4,0\n"  // CUCM's rows with no call id
                     "2026-12-16 09:00:00,2,\n2026-12-16 15:00:00,2,NULL\n"
                     "2026-12-16 10:00:00,60,A\n2026-12-16 12:30:00,60,A\n"  // 2 h 31 min joined
                     "2026-12-16 11:00:00,60,B\n2026-12-16 11:00:30,60,B\n"),
            std::nullopt);
  EXPECT_EQ(calls.Calls(), 5u);
  EXPECT_EQ(calls.Used(), 6u);
  EXPECT_EQ(calls.Refusals().Of(Refusal::OverMaximum), 2u);
  ASSERT_EQ(calls.Refusals().Named().size(), 1u);
  EXPECT_EQ(calls.Refusals().Named().front().line, 6u);
  EXPECT_EQ(calls.Refusals().Named().front().text, "A");
}

}  // namespace
}  // namespace lignomat::records
