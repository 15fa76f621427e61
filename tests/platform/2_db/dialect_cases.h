// The old local-SQL dialect as report dialogs and users' layouts write it: one statement per
// construct over the sales fixture (sales_fixture.h), with the rows it must give. Run on the
// table files (translate_test.cpp) and on PostgreSQL (postgres_test.cpp).
#pragma once

namespace dbtest {

// One statement, the rows it must give, and a label printed when it fails. In rows, ';' separates
// rows and ',' separates columns. A null or blank value is empty text, as in "P4,".
struct Case {
    const char* sql;
    const char* rows;
    const char* why;
};

// Each statement is a Select and changes no table, so the cases do not depend on one another or on
// their order. Between them they cover table names quoted, bare, in another case, behind an alias
// name or with another machine's path. They also cover M/D/YYYY dates, EXTRACT, CAST, LIKE (which
// tells case apart), string functions, joins, GROUP BY, UNION and subqueries. Blank is null: Linea
// = '' finds the row whose Linea is empty. Null and blank sort first ascending and last
// descending, and text sorts by bytes, so "ab1" comes after "AC2".
inline const Case kDialectCases[] = {
    {"Select Nota From 'V012905H.DB' Where Caja = '01'", "0001;0002", "quoted file name"},
    {"Select V.Nota From V012905H.DB V Where V.Status Like 'N' Order by Nota", "0001;0002", "bare file name with alias"},
    {"Select Nombre From \"Usuarios.DB\" Where Usuario = '015'", "Beto", "double-quoted file name"},
    {"Select Nombre From usuarios Where TipoUsr<>'D' Order By Usuario", "Ana;Beto", "name in another case"},
    {"Select Usuarios.Nombre From \":RazirWin10:Usuarios\" Where Usuario = '001'", "Ana", "table behind an alias name"},
    {"Select Nombre From 'C:\\Razir\\Datos\\Usuarios.DB' Where Usuario = '001'", "Ana", "path from another machine"},
    {"Select Nota From V012905H.DB Where Fecha Between '5/29/2002' And '5/29/2002 12:00:00'", "0001", "M/D/YYYY with and without time"},
    {"Select Nota From V012905H.DB Where Fecha >= \"05/29/2002 13:00:00\"", "0002;0003", "double-quoted MM/DD/YYYY"},
    {"Select Producto From MovProd Where Fecha <= '5/30/2002' Order By Fecha", "P1;P2;P1", "date alone meets a timestamp at midnight"},
    {"Select EXTRACT(HOUR FROM Fecha), EXTRACT(DAY FROM Fecha), extract(month from Fecha), Extract(Year From Fecha) From V012905H.DB Where Nota = '0002'",
     "13,29,5,2002", "EXTRACT over ISO text"},
    {"Select cast(extract(hour from fecha) as integer) + 1 From V012905H.DB Where Nota = '0001'", "10", "CAST of EXTRACT"},
    {"Select CAST(TotDoc AS CHAR(2)), CAST(Fecha AS DATE) From V012905H.DB Where Nota = '0001'", "10,2002-05-29", "CAST to CHAR(n) and DATE"},
    {"Select Producto From CatInven Where Linea Like 'AB%'", "P1", "LIKE tells case apart"},
    {"Select Producto From CatInven Where Linea Like 'a_1'", "P2", "underscore wildcard"},
    {"Select Producto From CatInven Where UPPER(Linea) = 'AB1' Order By Producto", "P1;P2", "UPPER"},
    {"Select SUBSTRING(Descripcio FROM 2 FOR 3), TRIM(' x ' ), LOWER(Descripcio) || '!' From CatInven Where Producto = 'P1'",
     "an,x,pan!", "SUBSTRING FROM FOR, TRIM, ||"},
    {"Select TRIM(LEADING '0' FROM Usuario) From Usuarios Where Nombre = 'Beto'", "15", "TRIM LEADING"},
    {"Select Mov.Producto, MovProd.Cantidad From MovProd Mov Where MovProd.Tienda = '02' And Mov.TipoMov = 2", "P3,5",
     "table name as qualifier behind its alias"},
    {"Select Nota From V012905H.DB Where Caja='01'And Status='N'", "0001;0002", "no space between literal and keyword"},
    {"Select Count(*) From MovProd Where TipoProd <> 'K'", "4", "COUNT(*)"},
    {"Select Distinct Mov.Producto, Inv.Descripcio From MovProd Mov, CatInven Inv Where Mov.Producto = Inv.Producto And Mov.TipoProd <> 'K' Order By Mov.Producto",
     "P1,Pan;P2,Leche;P3,Queso 50%", "join of two tables with aliases"},
    {"Select PRODUCTO, Sum(TotPartida) From D012905H.DB Group By PRODUCTO", "P1,110;P2,40", "GROUP BY a day file"},
    {"Select U.Nombre, V.Nota From Usuarios U, 'V012905H.DB' V, 'D012905H.DB' D Where V.Cajero = U.Usuario And D.Nota = V.Nota And D.Producto = 'P2'",
     "Ana,0001", "three files, two quoted"},
    {"Select Nota From V012905H.DB Where Nota = '0001' Union Select Nota From V012905H.DB Where Nota = '0003'", "0001;0003", "UNION"},
    {"Select Usuario From Usuarios Where Usuario In (Select Usuario From MovProd Where TipoMov = 2)", "001", "subquery"},
    {"Select Producto From CatInven Where (Producto Between 'P1' And 'P2 ' Or Producto Is Null) Order By Producto", "P1;P2",
     "range with a padded bound"},
    {"Select Nota From V012905H.DB Where TotDoc > 60 And TRUE", "0001;0003", "TRUE literal"},
    {"Select Producto From CatInven Where Linea = '' And PrecioP > 1", "P4", "blank is null, as the old tables kept it"},
    {"Select Producto From CatInven C Where C.Linea<>'' Order By Producto", "P1;P2;P3", "not blank"},
    {"Select Usuario, Producto, Sum(Cantidad) As SumCant From MovProd M, CatInven C Where M.Producto = C.Producto And M.TipoProd <> 'K' Group By Usuario, Producto Order By Producto, Usuario",
     "001,P1,5;015,P2,1;001,P3,5", "a column two tables have is read from the first"},
    {"Select Producto, Linea From CatInven Order By Linea", "P4,;P1,AB1;P3,AC2;P2,ab1", "null and blank first, text by bytes"},
    {"Select Producto From CatInven Order By Linea Desc, Producto", "P2;P3;P1;P4", "null last in a descending order"},
    {"Select Nota From V012905H.DB Where Fecha < date('5/29/2002', '+1 day') And Fecha >= date('2002-05-30', '-1 days') Order By Nota",
     "0001;0002;0003", "SQLite's date with modifiers, as layouts write it"},
    {"Select Nota From V012905H.DB Where +Fecha >= '5/29/2002 13:00:00' And (+TotDoc > 0) Order By Nota", "0002;0003",
     "unary plus before a column, which layouts write to steer SQLite's index choice"},
};

}  // namespace dbtest
