// SPDX-License-Identifier: GPL-3.0-or-later
// DuckDB on the records benchmark's file, on one thread, for comparison
// with lignomat-cli records (bench/records_bench.sh):
//   node bench/duckdb/records.mjs scan FILE     count and total of billsec
//   node bench/duckdb/records.mjs hourly FILE   calls and erlang of each hour
// The hourly table is that of records --hourly without its last column
// (the most calls at once, which needs every call's events in order): a
// call's seconds are shared out among the hours it covers, a call counts in
// the hour it starts.
import { DuckDBInstance } from "@duckdb/node-api";

const [kind, file] = process.argv.slice(2);
const source = `read_csv('${file.replaceAll("'", "''")}', header = true, parallel = false,
  columns = {'calldate': 'TIMESTAMP', 'src': 'VARCHAR', 'dst': 'VARCHAR', 'channel': 'VARCHAR',
             'dstchannel': 'VARCHAR', 'disposition': 'VARCHAR', 'duration': 'BIGINT', 'billsec': 'BIGINT'})`;
const queries = {
  scan: `SELECT count(*) AS records, sum(billsec) AS seconds FROM ${source}`,
  hourly: `
    WITH calls AS (SELECT epoch(calldate)::BIGINT AS s, epoch(calldate)::BIGINT + billsec AS e FROM ${source}),
         pieces AS (SELECT h, s, greatest(s, h * 3600) AS a, least(e, (h + 1) * 3600) AS b
                    FROM calls, range(s // 3600, greatest(e - 1, s) // 3600 + 1) AS t(h))
    SELECT to_timestamp(h * 3600) AS hour, count(*) FILTER (WHERE s >= h * 3600) AS calls,
           round(sum(b - a) / 3600, 3) AS erlang
    FROM pieces GROUP BY h ORDER BY h`,
};
if (!(kind in queries) || !file) {
  console.error("usage : node records.mjs scan|hourly FICHIER");
  process.exit(64);
}
const instance = await DuckDBInstance.create(":memory:", { threads: "1" });
const connection = await instance.connect();
const reader = await connection.runAndReadAll(queries[kind]);
const rows = reader.getRowsJson();
console.log(`${rows.length} ligne(s) ; la première : ${JSON.stringify(rows[0])}`);
