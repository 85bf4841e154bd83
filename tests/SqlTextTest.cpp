#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/outside/base/AppError.h"
#include "shell/outside/base/ValueConvert.h"
#include "shell/outside/db/DataConnection.h"
#include "shell/outside/db/DatabaseTarget.h"
#include "shell/outside/db/Recordset.h"
#include "shell/outside/db/SqlMarkers.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SqlMarkers, RewritesOnlyMarkersOutsideLiteralsAndComments) {
  int count = 0;
  EXPECT_EQ(SqlMarkers::ToNamed("select * from t where a = ? and b=?", count),
            "select * from t where a = :p1 and b=:p2");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(SqlMarkers::ToNamed("select '?', 'it''s ?', \"odd?name\" from t where x=? -- why?\n"
                                "and y = ?",
                                count),
            "select '?', 'it''s ?', \"odd?name\" from t where x=:p1 -- why?\nand y = :p2");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(SqlMarkers::ToNamed("delete from t", count), "delete from t");
  EXPECT_EQ(count, 0);
  // 188 markers, as the stock master insert has.
  std::string markers;
  for (int i = 0; i < 188; ++i) markers += i ? ",?" : "?";
  std::string named = SqlMarkers::ToNamed(markers, count);
  EXPECT_EQ(count, 188);
  EXPECT_EQ(named.substr(named.size() - 5), ":p188");
}

TEST(DatabaseTarget, TellsPostgresFromFilesAndHidesPasswords) {
  EXPECT_EQ(DatabaseTarget::Parse("/home/me/demo.db").kind, DatabaseTarget::Kind::SQLite);
  EXPECT_EQ(DatabaseTarget::Parse("demo hostel.db").kind, DatabaseTarget::Kind::SQLite);
  EXPECT_EQ(DatabaseTarget::Parse("host=db1 dbname=erp").kind, DatabaseTarget::Kind::PostgreSQL);
  EXPECT_EQ(DatabaseTarget::Parse("postgresql://me@db1/erp").kind,
            DatabaseTarget::Kind::PostgreSQL);

  std::string scrubbed = DatabaseTarget::ScrubPasswords(
      "host=db1 password=s3cret user=me PASSWORD = 'two words' dbname=erp");
  EXPECT_THAT(scrubbed, Not(HasSubstr("s3cret")));
  EXPECT_THAT(scrubbed, Not(HasSubstr("two words")));
  EXPECT_THAT(scrubbed, HasSubstr("user=me"));
  EXPECT_THAT(scrubbed, HasSubstr("dbname=erp"));
  std::string uri = DatabaseTarget::ScrubPasswords("postgresql://me:pa55@db1:5432/erp?password=x1");
  EXPECT_THAT(uri, Not(HasSubstr("pa55")));
  EXPECT_THAT(uri, Not(HasSubstr("x1")));
  EXPECT_THAT(uri, HasSubstr("db1:5432/erp"));
}

TEST(DatabaseTarget, ShowsAConnectionStringOnlyAsLibpqReadsItAndNeverItsSecrets) {
  // Each string holds the secret "s3cr3t" (or part of it) somewhere libpq would read a password.
  for (const char* text : {
           "host=db1 password='s3cr3t user=me",               // unterminated quote
           "host=db1 passwrd=s3cr3t dbname=erp",              // mistyped keyword
           "host=db1 password=s3\\ cr3t dbname=erp",          // escaped blank
           "host=db1 password = 'it\\'s s3cr3t' dbname=erp",  // escaped quote
           "host=db1 password=\"s3cr3t\" dbname=erp",         // double quotes are no quotes
           "host=db1 sslpassword=s3cr3t dbname=erp",
           "postgresql://me:s3cr3t@db1/erp",
           "postgresql://me:s3%63r3t@db1/erp?sslpassword=s3cr3t",
           "postgresql://me@db1/erp?password=s3cr3t&sslmode=disable",
           "postgresql://me:s3cr3t@db1/erp?passwrd=x",
       }) {
    auto shown = DatabaseTarget::PostgreSQL(text).Display();
    EXPECT_THAT(shown, Not(HasSubstr("s3"))) << text << " -> ";
    EXPECT_THAT(shown, Not(HasSubstr("cr3t"))) << text << " -> ";
  }
  auto plain = DatabaseTarget::PostgreSQL("host=db1 port=5433 dbname='my erp' password=s3cr3t");
  EXPECT_EQ(plain.Display(), "dbname='my erp' host=db1 port=5433 password=***");
  EXPECT_EQ(DatabaseTarget::SQLiteFile("/data/password=x.db").Display(), "/data/password=x.db");
}

TEST(ValueConvert, NullBecomesEmptyTextNeverTheWordNull) {
  EXPECT_EQ(ValueConvert::NullToText(Variant::MakeNull()), "");
  EXPECT_EQ(ValueConvert::NullToText(Variant()), "");
  EXPECT_EQ(ValueConvert::NullToText(Variant(2.5)), "2.5");
  EXPECT_EQ(ValueConvert::NumberText(Variant::MakeNull()), "0");
  EXPECT_EQ(ValueConvert::NumberText(Variant("abc")), "0");
  EXPECT_EQ(ValueConvert::Date(Variant::MakeNull()), OleDate{0});
  EXPECT_TRUE(ValueConvert::IsBlank("   "));
  EXPECT_FALSE(ValueConvert::IsBlank(" x "));
  EXPECT_EQ(ValueConvert::Quote("O'Brien"), "'O''Brien'");
}

TEST(Recordset, InMemoryRowsMoveForwardOnly) {
  auto rows = Recordset::FromRows({"Warehouse", "product", "warehouse", "cost", "revalued"},
                                  {{"01", "A", "xx", 1.5, OleDate{45292}},
                                   {"01", "B", "yy", Variant::MakeNull(), Variant::MakeNull()},
                                   {"02", "C", "zz", 3.0, OleDate{1}}});
  EXPECT_EQ(rows.Fields("WAREHOUSE").ToText(), "01");  // the first of two equal names
  EXPECT_EQ(rows.KindOf(3), Recordset::FieldKind::Number);
  EXPECT_EQ(rows.KindOf(4), Recordset::FieldKind::Date);
  EXPECT_EQ(rows.KindOf(1), Recordset::FieldKind::Text);
  rows.MoveNext();
  auto rest = rows.GetRows();
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0][1].ToText(), "B");
  EXPECT_TRUE(rest[0][3].IsNull());
  EXPECT_EQ(rest[1][1].ToText(), "C");
  EXPECT_TRUE(rows.Eof());
  EXPECT_TRUE(rows.GetRows().empty());
  EXPECT_THROW(rows.Fields("product"), AppError);
  EXPECT_THROW(rows.MoveNext(), AppError);
  rows.Close();
  EXPECT_FALSE(rows.IsOpen());
  EXPECT_THROW(rows.Fields("product"), AppError);
}

TEST(DataConnection, ClosedObjectStillAnswersWhatNeedsNoDatabase) {
  DataConnection connection;
  EXPECT_FALSE(connection.IsOpen());
  ASSERT_TRUE(connection.AdoConnection());
  EXPECT_EQ(connection.DatabaseType(), 2);
  EXPECT_TRUE(connection.UseTransactions());
  EXPECT_THROW(connection.SystemInfo(), AppError);
  EXPECT_THROW(connection.BeginTrans(), AppError);

  connection.SetKeyString("orv(stock)12");
  EXPECT_EQ(connection.KeyString(), "orv(stock)12");
  EXPECT_THROW(connection.SetKeyString("orv(stock)1"), AppError);   // 11 characters
  EXPECT_THROW(connection.SetKeyString("orv[stock]12"), AppError);  // brackets
  EXPECT_EQ(connection.KeyString(), "orv(stock)12");
  EXPECT_EQ(DataConnection::NullToText(Variant::MakeNull()), "");
  EXPECT_EQ(connection.ConvertValue(" A ").ToText(), " A ");
}

}  // namespace
}  // namespace orv
