// Creation of tables and indexes from the data dictionary, on real table files.
#include <sys/stat.h>

#include <fstream>

#include "platform/2_db/table.h"
#include "platform/6_schema/tables.h"
#include "tests/tablemaint/engine/engine_fixture.h"

namespace tablemaint::testing {
namespace {

// Returns the type text a column was declared with, or an empty string when the column is absent
// or the statement does not prepare.
std::string Declared(const std::string& file, const std::string& table, const std::string& column) {
    sqlite3* db = nullptr;
    std::string type;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string q = "SELECT type FROM pragma_table_info('" + table + "') WHERE name='" + column + "'";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return type;
}

// Every permanent table, and the four per-day tables under their group names, must come out of the
// shipped dictionary with the same fields (name, type, size) and indexes, in the same order, as
// the schema definitions.
TEST(Dictionary, ShippedDictionaryDescribesTheTablesAsTheReportsReadThem) {
    const Diccionario d = DiccionarioIncluido();
    // An ASSERT inside the lambda only leaves the lambda, so the remaining tables are still
    // checked. SCOPED_TRACE names the table in each failure.
    auto check = [&](const db::TableDef& want, const std::string& nombre) {
        SCOPED_TRACE(nombre);
        const RegistroTabla* t = d.TablaPorNombre(nombre);
        ASSERT_NE(t, nullptr);
        db::TableDef got;
        ASSERT_EQ(DescribeTabla(d, t->Numero, got), 0);
        ASSERT_EQ(got.fields.size(), want.fields.size());
        for (size_t i = 0; i < want.fields.size(); ++i) {
            EXPECT_EQ(got.fields[i].name, want.fields[i].name);
            EXPECT_EQ(got.fields[i].type, want.fields[i].type) << want.fields[i].name;
            EXPECT_EQ(got.fields[i].size, want.fields[i].size) << want.fields[i].name;
        }
        ASSERT_EQ(got.indexes.size(), want.indexes.size());
        for (size_t i = 0; i < want.indexes.size(); ++i) {
            EXPECT_EQ(got.indexes[i].name, want.indexes[i].name);
            EXPECT_EQ(got.indexes[i].fields, want.indexes[i].fields);
            EXPECT_EQ(got.indexes[i].primary, want.indexes[i].primary);
        }
    };
    for (const auto& t : tables::PermanentTables()) check(t, t.name);
    check(tables::DayTable(tables::DayKind::Ventas, "012905H"), "Ventas");
    check(tables::DayTable(tables::DayKind::Detalle, "012905H"), "Detalle");
    check(tables::DayTable(tables::DayKind::Impuestos, "012905H"), "Impuestos");
    check(tables::DayTable(tables::DayKind::Corte, "012905H"), "Cortes");
}

// CreaBD builds each permanent table with its full column count and no rows, and each one then
// verifies with no errors. Group tables get no file of their own; a per-day file is made only when
// CreaTbl names it.
TEST(Creation, WholeDatabaseFromTheShippedDictionary) {
    TempDir dir;
    auto e = OpenEngine(dir.path, DiccionarioIncluido());
    e->AsociaTabla(true);
    ASSERT_EQ(e->CreaBD(), 0) << e->UltimoError();
    for (const auto& t : tables::PermanentTables()) {
        const std::string file = dir.path + t.name + ".db";
        SCOPED_TRACE(file);
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Scalar(file, "SELECT count(*) FROM pragma_table_info('" + t.name + "')"),
                  static_cast<long long>(t.fields.size()));
        EXPECT_EQ(Scalar(file, "SELECT count(*) FROM \"" + t.name + "\""), 0);
        // VerificaTbl takes the table's file name relative to the data folder and a full path for
        // the error table.
        EXPECT_EQ(e->VerificaTbl((t.name + ".db").c_str(), (dir.path + "ERR.DB").c_str(), ""), 0);
    }
    // Types that keep codes as text and flags as booleans, as the reports read them.
    EXPECT_EQ(Declared(dir.path + "Cajas.db", "Cajas", "Caja"), "VARCHAR(2)");
    EXPECT_EQ(Declared(dir.path + "Cajas.db", "Cajas", "BLectOp"), "BOOLEAN");
    EXPECT_EQ(Declared(dir.path + "MovProd.db", "MovProd", "Fecha"), "DATE");
    // The data layer reads and writes what was created, with the declared types.
    {
        // The row is posted, the table closed and reopened, so the values are read back from the
        // file rather than from a buffer.
        db::TTable cajas;
        cajas.TableName = dir.path + "Cajas.db";
        cajas.Open();
        cajas.Append();
        cajas.FieldByName("Tienda").SetAsString("01");
        cajas.FieldByName("Caja").SetAsString("02");
        cajas.FieldByName("BLectOp").SetAsBoolean(true);
        cajas.Post();
        cajas.Close();
        cajas.Open();
        EXPECT_EQ(cajas.FieldByName("Caja").AsString(), "02") << "codes stay text";
        EXPECT_TRUE(cajas.FieldByName("BLectOp").AsBoolean());
        EXPECT_EQ(cajas.FieldByName("BLectOp").DataType(), db::FieldType::Boolean);
    }
    // Groups are named by the application: no "Ventas.db" is made.
    EXPECT_FALSE(std::filesystem::exists(dir.path + "Ventas.db"));
    // A per-day file is created from its group's definition.
    const RegistroTabla* ventas = DiccionarioIncluido().TablaPorNombre("Ventas");
    // Given a file name and a dictionary number, CreaTbl uses that name as is and builds the table
    // inside it, named after the file's stem, from the group's definition.
    ASSERT_EQ(e->CreaTbl("V012905H.DB", ventas->Numero), 0);
    EXPECT_EQ(Scalar(dir.path + "V012905H.DB", "SELECT count(*) FROM pragma_table_info('V012905H')"),
              static_cast<long long>(tables::DayTable(tables::DayKind::Ventas, "012905H").fields.size()));
}

// Each dictionary type code maps to one declared SQL type; for example code 1 with size 12 gives
// VARCHAR(12). Codes 2, 0, 8, 12 and 99 are refused with kCampoNoSoportado and leave no file
// behind.
TEST(Creation, FieldTypeCodes) {
    struct Case {
        int code;
        const char* declared;  // "" when the table must be refused
    };
    constexpr Case kCases[] = {
        {1, "VARCHAR(12)"}, {3, "SMALLINT"}, {4, "INTEGER"},     {5, "BOOLEAN"},         {6, "FLOAT"},
        {7, "CURRENCY FLOAT"}, {9, "DATE"},  {10, "TIME"},       {11, "TIMESTAMP"},      {15, "INTEGER AUTOINC"},
        {2, ""},            {0, ""},         {8, ""},            {12, ""},               {99, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        TempDir dir;
        // Only Valor's type code changes between cases. The key is a 4-character code-1 field
        // under a primary index, so a refused case fails only on Valor.
        auto e = OpenEngine(dir.path, DicBuilder()
                                          .Tabla(1, "T")
                                          .Campo(1, "Clave", 1, 4)
                                          .Campo(1, "Valor", c.code, 12)
                                          .Indice(1, "PRIMARIO", "Clave", true)
                                          .d);
        int r = e->CreaTbl("T");
        if (*c.declared) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(Declared(dir.path + "T.db", "T", "Valor"), c.declared);
        } else {
            EXPECT_EQ(r, kCampoNoSoportado);
            EXPECT_FALSE(std::filesystem::exists(dir.path + "T.db")) << "nothing is created";
        }
    }
}

TEST(Creation, IndexDescriptionsAndNames) {
    TempDir dir;
    auto e = OpenEngine(dir.path, DicBuilder()
                                      .Tabla(1, "CLIENTES")
                                      .Tabla(2, "otra.dat", "ttASCII")
                                      .Campo(1, "Tienda", 1, 2)
                                      .Campo(1, "Caja", 1, 2)
                                      .Campo(1, "Nombre", 1, 40)
                                      .Indice(1, "PRIMARIO", "Tienda;Caja", true)
                                      .Indice(1, "XNOMBRE", "Nombre", false, true, true)
                                      .Campo(2, "A", 1, 2)
                                      .d);
    // The counts cover table 1 only, 3 fields and 2 indexes; table 2's field is not counted.
    int16_t nf = 0, ni = 0;
    ASSERT_EQ(e->DameNumCamposIdx(1, &nf, &ni), 0);
    EXPECT_EQ(nf, 3);
    EXPECT_EQ(ni, 2);
    // The caller sizes both arrays from the counts above before LLenaDescCampos fills them.
    std::vector<FLDDesc> f(3);
    std::vector<IDXDesc> i(2);
    ASSERT_EQ(e->LLenaDescCampos(1, f.data(), i.data()), 0);
    // Key fields come back as 1-based positions: Tienda is 1 and Caja is 2. That same numbering
    // makes GetNumCampo return 3 for Nombre.
    EXPECT_EQ(i[0].aiKeyFld, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(i[0].iFldsInKey, 2);
    EXPECT_TRUE(i[0].indice.primary);
    // The two extra flags given to XNOMBRE come back as descending and case-insensitive. In the
    // created file they show as COLLATE NOCASE DESC.
    EXPECT_TRUE(i[1].indice.descending);
    EXPECT_TRUE(i[1].indice.caseInsensitive);
    EXPECT_EQ(e->GetNumCampo("Nombre", 1), 3);

    ASSERT_EQ(e->CreaBD(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path + "CLIENTES.db"));
    // CLIENTES gets ".db" appended, while the ttASCII table is created under exactly the name the
    // dictionary gives.
    EXPECT_TRUE(std::filesystem::exists(dir.path + "otra.dat")) << "other types keep their name";
    EXPECT_EQ(Scalar(dir.path + "CLIENTES.db",
                     "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%\"Nombre\" COLLATE NOCASE DESC%'"),
              1);
    // Unknown key field: refused rather than an index on nothing.
    TempDir other;
    // The key list names B, which is not a field of T, so creation is refused and no file is made.
    auto bad = OpenEngine(other.path, DicBuilder().Tabla(1, "T").Campo(1, "A", 1, 2).Indice(1, "X", "A;B").d);
    EXPECT_EQ(bad->CreaTbl("T"), kNoCreadoTbl);
    EXPECT_FALSE(std::filesystem::exists(other.path + "T.db"));
}

// DOS's only field uses code 2, which FieldTypeCodes shows is refused. CreaBD stops there and
// returns 3, leaving UNO made and TRES never tried; UltimoError must begin with the message for
// DOS.
TEST(Creation, CreaBDStopsAtTheFirstTableThatCannotBeCreated) {
    TempDir dir;
    auto e = OpenEngine(dir.path, DicBuilder()
                                      .Tabla(1, "UNO").Campo(1, "A", 1, 2)
                                      .Tabla(2, "DOS").Campo(2, "A", 2)
                                      .Tabla(3, "TRES").Campo(3, "A", 1, 2)
                                      .d);
    EXPECT_EQ(e->CreaBD(), 3);
    EXPECT_EQ(std::string(e->UltimoError()).rfind("No se pudo crear \"DOS.db\"", 0), 0u) << e->UltimoError();
    EXPECT_TRUE(std::filesystem::exists(dir.path + "UNO.db"));
    EXPECT_FALSE(std::filesystem::exists(dir.path + "DOS.db"));
    EXPECT_FALSE(std::filesystem::exists(dir.path + "TRES.db"));
}

// broke: the dictionary written again over its files came back 0644, readable by everyone, and
// a writer killed part-way left a temporary file that nothing recognised.
TEST(Dictionary, WrittenAgainKeepsItsFilesModeAndLeavesNothingBeside) {
    // The first write creates the two files and the mode is then narrowed to 0640. The second
    // write must keep that mode. Counting every folder entry catches any temporary file left
    // beside the dictionary.
    TempDir dir;
    const std::string tablas = dir.path + "VlmTablas.DB", campos = dir.path + "VlmCampos.DB";
    std::string err;
    ASSERT_TRUE(EscribeDiccionario(DiccionarioIncluido(), tablas, campos, &err)) << err;
    ASSERT_EQ(chmod(tablas.c_str(), 0640), 0);
    ASSERT_TRUE(EscribeDiccionario(DiccionarioIncluido(), tablas, campos, &err)) << err;
    struct stat st {};
    ASSERT_EQ(stat(tablas.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    int archivos = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++archivos;
    EXPECT_EQ(archivos, 2);
}

// Creating over a table that has rows leaves an empty table and keeps the old rows in a
// "~"-prefixed copy in the same folder.
TEST(Creation, OverwritingATableKeepsABackupOfIt) {
    TempDir dir;
    auto e = OpenEngine(dir.path, DicBuilder().Tabla(1, "T").Campo(1, "A", 1, 5).Indice(1, "PRIMARIO", "A", true).d);
    ASSERT_EQ(e->CreaTbl("T"), 0);
    ASSERT_EQ(Sql(dir.path + "T.db", "INSERT INTO T VALUES ('uno'), ('dos')"), SQLITE_OK);
    ASSERT_EQ(e->CreaTbl("T"), 0);
    EXPECT_EQ(Scalar(dir.path + "T.db", "SELECT count(*) FROM T"), 0);
    EXPECT_EQ(Scalar(dir.path + "~T.db", "SELECT count(*) FROM T"), 2) << "the old rows are in the backup";
}

// An empty or null file name and an unknown table name give kNoCreadoTbl; an unknown table number
// gives kSinNumeroTabla; an unknown index name is refused the same way.
TEST(Creation, BadNamesAndUninitialisedEngines) {
    TempDir dir;
    auto e = OpenEngine(dir.path, DicBuilder().Tabla(1, "T").Campo(1, "A", 1, 5).d);
    EXPECT_EQ(e->CreaTbl("", 1), kNoCreadoTbl);
    EXPECT_EQ(e->CreaTbl(nullptr, 1), kNoCreadoTbl);
    EXPECT_EQ(e->CreaTbl("T.db", 42), kSinNumeroTabla);
    EXPECT_EQ(e->CreaTbl("NOESTA"), kNoCreadoTbl);
    EXPECT_EQ(e->CreaIdx("T", "NOESTA"), kNoCreadoTbl);
    // An engine that never reached Inicializa is destroyed without harm.
    EXPECT_EQ(DestruyeVlmCtlArch(CreaVlmCtlArch()), 1);
    EXPECT_EQ(DestruyeVlmCtlArch(nullptr), 1);
    // With no message buffer, both checks return the code they are given.
    EXPECT_EQ(CheckDbiError(10024, nullptr, 0), 10024);
    EXPECT_EQ(CheckTUError(7, nullptr, 0), 7);
    // A missing dictionary is a result, not a crash.
    EnginePtr lost(CreaVlmCtlArch(), DestruyeVlmCtlArch);
    std::strcpy(lost->szRutaBD, dir.path.c_str());
    std::strcpy(lost->szRutaTablas, "/no/existe/T.DB");
    std::strcpy(lost->szRutaCampos, "/no/existe/C.DB");
    lost->Inicializa();
    EXPECT_EQ(lost->CreaBD(), 3);
    EXPECT_EQ(lost->CreaTbl("T.db", 1), kErrorDiccionario);
}

// T is first created by raw SQL without its key or index. CreaIdx adds both while keeping the
// rows, leaving one key column and the XB index.
TEST(Creation, IndexesAddedFromTheDictionary) {
    TempDir dir;
    DicBuilder b;
    b.Tabla(1, "T").Campo(1, "A", 1, 5).Campo(1, "B", 6).Indice(1, "PRIMARIO", "A", true).Indice(1, "XB", "B");
    auto e = OpenEngine(dir.path, b.d);
    // A table made without its key and index: both are added, rows kept.
    ASSERT_EQ(Sql(dir.path + "T.db", "CREATE TABLE T (A VARCHAR(5), B FLOAT); INSERT INTO T VALUES ('a', 1), ('b', 2)"),
              SQLITE_OK);
    EXPECT_EQ(e->CreaIdx("T", "XB"), 0) << e->UltimoError();
    EXPECT_EQ(e->CreaIdx("T", "PRIMARIO"), 0) << e->UltimoError();
    EXPECT_EQ(Scalar(dir.path + "T.db", "SELECT count(*) FROM T"), 2);
    EXPECT_EQ(Scalar(dir.path + "T.db", "SELECT count(*) FROM pragma_table_info('T') WHERE pk > 0"), 1);
    EXPECT_EQ(Scalar(dir.path + "T.db", "SELECT count(*) FROM sqlite_master WHERE name = 'XB'"), 1);
    EXPECT_EQ(e->VerificaTbl("T.db", (dir.path + "E.DB").c_str(), ""), 0);
    // A primary key the rows break is not added, and the table stays as it was.
    ASSERT_EQ(Sql(dir.path + "T.db", "DROP TABLE T; CREATE TABLE T (A VARCHAR(5), B FLOAT); "
                                     "INSERT INTO T VALUES ('a', 1), ('a', 2)"),
              SQLITE_OK);
    // With 'a' twice, the primary key cannot hold. It is refused with kNoCreadoTbl and both rows
    // remain.
    EXPECT_EQ(e->CreaIdx("T", "PRIMARIO"), kNoCreadoTbl);
    EXPECT_EQ(Scalar(dir.path + "T.db", "SELECT count(*) FROM T"), 2);
}

}  // namespace
}  // namespace tablemaint::testing
