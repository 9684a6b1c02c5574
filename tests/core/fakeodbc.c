/* A stand-in ODBC driver for the tests: it plays a SQL Server that answers
 * nothing, and writes what the connection sends it to the file named by the
 * environment variable FAKEODBC_LOG, one line per event:
 *   exec <statement>          a statement run (directly or prepared)
 *   timeout <seconds>         the query time-out set on a statement
 * A statement holding "WAITFOR" runs out of time when it has a time-out, as a
 * blocked statement would, with the driver's time-out error (HYT00). */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Answers the ODBC calls of a client in memory, with no server behind them. One Handle struct
   serves for environments, connections and statements: SQLPrepare or SQLExecDirect puts the text
   in it, run logs that text and decides from it and the time-out whether the statement fails, and
   SQLGetDiagRec hands out the error run left there. A time-out therefore has to be set before the
   statement is run. No statement yields columns or rows, so the calls that read them report
   nothing or an error. */
#define EXPORT __attribute__((visibility("default")))

typedef struct {
    int kind;
    /* In seconds; 0, the value of a fresh handle, means no time-out. */
    SQLULEN queryTimeout;
    char sql[8192];
    /* Five characters of SQLSTATE and the closing zero, copied out whole by SQLGetDiagRec. */
    char state[6];
    char message[256];
    /* Tells whether the last run failed; state and message count only while it is set. */
    int hasError;
} Handle;

static void logLine(const char *what, const char *text)
{
    const char *file = getenv("FAKEODBC_LOG");
    if (!file)
        return;
    /* Opened for appending and closed again for each line, so a test can read the line as soon as
       the ODBC call has returned, and earlier lines stay. */
    FILE *f = fopen(file, "a");
    if (!f)
        return;
    fprintf(f, "%s %s\n", what, text);
    fclose(f);
}

static void copyText(char *to, size_t size, const SQLCHAR *from, SQLINTEGER length)
{
    /* ODBC passes either a length or SQL_NTS for a text ended by a zero. What does not fit is cut:
       the 8192 bytes of Handle.sql keep at most 8191 and the closing zero. */
    size_t n = length == SQL_NTS ? strlen((const char *)from) : (size_t)length;
    if (n >= size)
        n = size - 1;
    memcpy(to, from, n);
    to[n] = 0;
}

static SQLRETURN putText(const char *text, SQLPOINTER buffer, SQLSMALLINT size, SQLSMALLINT *length)
{
    const size_t n = strlen(text);
    /* The full length is reported even when the text is cut, so the caller can see how much it
       missed: "16.00.0000" into a buffer of 5 gives "16.0" and the length 10. */
    if (length)
        *length = (SQLSMALLINT)n;
    /* The test for size > 0 also keeps size - 1 from wrapping round to a huge count. */
    if (buffer && size > 0) {
        const size_t m = n < (size_t)size - 1 ? n : (size_t)size - 1;
        memcpy(buffer, text, m);
        ((char *)buffer)[m] = 0;
    }
    return SQL_SUCCESS;
}

static SQLRETURN run(Handle *s)
{
    /* Logged before the outcome is decided, so statements that fail are in the log too. */
    logLine("exec", s->sql);
    /* Clears the error of the run before, which SQLGetDiagRec would otherwise still report after a
       success. */
    s->hasError = 0;
    /* The word is found anywhere in the text, in capitals only. Nothing really waits: with a
       time-out the error comes at once, and without one the statement succeeds at once. */
    if (strstr(s->sql, "WAITFOR") && s->queryTimeout > 0) {
        s->hasError = 1;
        strcpy(s->state, "HYT00");
        strcpy(s->message, "[FakeODBC][SQL Server]Query timeout expired");
        return SQL_ERROR;
    }
    /* Compares the first 13 characters, the length of select 'test', so anything may follow them.
       The statement is refused because SQLFetch could not give the row it asks for. */
    if (strncmp(s->sql, "select 'test'", 13) == 0) { /* no result sets here */
        s->hasError = 1;
        strcpy(s->state, "42000");
        strcpy(s->message, "[FakeODBC]not supported");
        return SQL_ERROR;
    }
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE in, SQLHANDLE *out)
{
    (void)in;
    /* Zeroed memory is the starting state the other calls rely on: no time-out, no error and an
       empty statement. */
    Handle *h = calloc(1, sizeof(Handle));
    h->kind = type;
    *out = h;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE h)
{
    (void)type;
    /* Handles hold no links to each other, so the order in which they are freed does not matter. */
    free(h);
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER l)
{
    (void)h, (void)a, (void)v, (void)l;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER b, SQLINTEGER *l)
{
    (void)h, (void)b, (void)l;
    /* For any other attribute v is left as the caller had it, though the call still succeeds. */
    if (a == SQL_ATTR_ODBC_VERSION && v)
        *(SQLINTEGER *)v = SQL_OV_ODBC3;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER l)
{
    (void)h, (void)a, (void)v, (void)l;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER b, SQLINTEGER *l)
{
    (void)h, (void)a, (void)b, (void)l;
    if (v)
        *(SQLUINTEGER *)v = 0;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLDriverConnect(SQLHDBC h, SQLHWND w, SQLCHAR *in, SQLSMALLINT inLength, SQLCHAR *out,
                                          SQLSMALLINT outSize, SQLSMALLINT *outLength, SQLUSMALLINT completion)
{
    (void)h, (void)w, (void)completion;
    char text[2048];
    /* Any connection string is accepted and given back as the completed one. It passes through
       text, so beyond 2047 bytes it is cut, and outLength then tells the cut length. */
    copyText(text, sizeof text, in, inLength);
    if (out)
        putText(text, out, outSize, outLength);
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLConnect(SQLHDBC h, SQLCHAR *a, SQLSMALLINT al, SQLCHAR *b, SQLSMALLINT bl, SQLCHAR *c,
                                    SQLSMALLINT cl)
{
    (void)h, (void)a, (void)al, (void)b, (void)bl, (void)c, (void)cl;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLDisconnect(SQLHDBC h)
{
    (void)h;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetInfo(SQLHDBC h, SQLUSMALLINT type, SQLPOINTER v, SQLSMALLINT size, SQLSMALLINT *length)
{
    (void)h;
    switch (type) {
    case SQL_DRIVER_ODBC_VER:
        return putText("03.00", v, size, length);
    case SQL_DBMS_NAME:
        return putText("Microsoft SQL Server", v, size, length);
    case SQL_DBMS_VER:
        return putText("16.00.0000", v, size, length);
    case SQL_DRIVER_NAME:
        return putText("libfakeodbc.so", v, size, length);
    case SQL_DRIVER_VER:
        return putText("01.00.0000", v, size, length);
    case SQL_MULT_RESULT_SETS:
    case SQL_ACCESSIBLE_TABLES:
        return putText("Y", v, size, length);
    case SQL_IDENTIFIER_QUOTE_CHAR:
        return putText("\"", v, size, length);
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
    case SQL_TXN_CAPABLE:
    case SQL_IDENTIFIER_CASE:
        /* These values are 16 bits wide in ODBC; the 32-bit zero of the default case would write
           past the caller's variable. */
        if (v)
            *(SQLUSMALLINT *)v = type == SQL_TXN_CAPABLE ? SQL_TC_ALL : type == SQL_IDENTIFIER_CASE ? SQL_IC_MIXED : 2;
        return SQL_SUCCESS;
    default:
        /* Unlisted types answer zero, in as many bytes as the caller has room for: four from a
           size of 4 up, two for a size of 2, none for a size of 0. */
        if (v && size >= (SQLSMALLINT)sizeof(SQLUINTEGER))
            *(SQLUINTEGER *)v = 0;
        else if (v && size > 0)
            memset(v, 0, (size_t)size);
        if (length)
            *length = sizeof(SQLUINTEGER);
        return SQL_SUCCESS;
    }
}

EXPORT SQLRETURN SQL_API SQLGetFunctions(SQLHDBC h, SQLUSMALLINT id, SQLUSMALLINT *supported)
{
    (void)h;
    /* The ODBC 3 form is a bit map with one bit for each function, the older form an array of 100
       values where non-zero means supported. Filling with 0xff says yes in both. */
    if (id == SQL_API_ODBC3_ALL_FUNCTIONS)
        memset(supported, 0xff, sizeof(SQLUSMALLINT) * SQL_API_ODBC3_ALL_FUNCTIONS_SIZE);
    else if (id == SQL_API_ALL_FUNCTIONS)
        memset(supported, 0xff, sizeof(SQLUSMALLINT) * 100);
    else
        *supported = SQL_TRUE;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLExecDirect(SQLHSTMT h, SQLCHAR *sql, SQLINTEGER length)
{
    Handle *s = h;
    copyText(s->sql, sizeof s->sql, sql, length);
    return run(s);
}

EXPORT SQLRETURN SQL_API SQLPrepare(SQLHSTMT h, SQLCHAR *sql, SQLINTEGER length)
{
    Handle *s = h;
    /* Only stored, not logged: the exec line is written when SQLExecute runs the handle, once for
       each execution. */
    copyText(s->sql, sizeof s->sql, sql, length);
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLExecute(SQLHSTMT h) { return run(h); }

EXPORT SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT h, SQLSMALLINT *n)
{
    (void)h;
    *n = 0;
    /* No columns tells the client that the statement has no result set to fetch. */
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLNumParams(SQLHSTMT h, SQLSMALLINT *n)
{
    (void)h;
    *n = 0;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT h, SQLUSMALLINT c, SQLCHAR *name, SQLSMALLINT size, SQLSMALLINT *length,
                                        SQLSMALLINT *type, SQLULEN *columnSize, SQLSMALLINT *digits, SQLSMALLINT *nullable)
{
    (void)h, (void)c, (void)name, (void)size, (void)length, (void)type, (void)columnSize, (void)digits, (void)nullable;
    return SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLColAttribute(SQLHSTMT h, SQLUSMALLINT c, SQLUSMALLINT f, SQLPOINTER v, SQLSMALLINT size,
                                         SQLSMALLINT *length, SQLLEN *n)
{
    (void)h, (void)c, (void)f, (void)v, (void)size, (void)length, (void)n;
    return SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLRowCount(SQLHSTMT h, SQLLEN *n)
{
    (void)h;
    *n = 0;
    /* Zero rows for updates and deletes too, so code that checks the affected rows sees none. */
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLFetch(SQLHSTMT h)
{
    (void)h;
    return SQL_NO_DATA;
}

EXPORT SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT h, SQLSMALLINT o, SQLLEN n)
{
    (void)h, (void)o, (void)n;
    return SQL_NO_DATA;
}

EXPORT SQLRETURN SQL_API SQLGetData(SQLHSTMT h, SQLUSMALLINT c, SQLSMALLINT t, SQLPOINTER v, SQLLEN size, SQLLEN *n)
{
    (void)h, (void)c, (void)t, (void)v, (void)size, (void)n;
    return SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLMoreResults(SQLHSTMT h)
{
    (void)h;
    /* Ends a client's loop over several results after the first. */
    return SQL_NO_DATA;
}

EXPORT SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT h, SQLUSMALLINT o)
{
    (void)h, (void)o;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT h)
{
    (void)h;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER l)
{
    (void)l;
    Handle *s = h;
    if (a == SQL_ATTR_QUERY_TIMEOUT) {
        char text[32];
        /* ODBC passes an integer attribute in the pointer itself, so v is converted and not read
           through. A time-out of 0 is logged as well. */
        s->queryTimeout = (SQLULEN)v;
        snprintf(text, sizeof text, "%lu", (unsigned long)s->queryTimeout);
        logLine("timeout", text);
    }
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT h, SQLINTEGER a, SQLPOINTER v, SQLINTEGER b, SQLINTEGER *l)
{
    (void)b, (void)l;
    Handle *s = h;
    /* Writes a full SQLULEN whatever the attribute, so v must have room for one. */
    if (v)
        *(SQLULEN *)v = a == SQL_ATTR_QUERY_TIMEOUT ? s->queryTimeout : 0;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT record, SQLCHAR *state,
                                       SQLINTEGER *native, SQLCHAR *message, SQLSMALLINT size, SQLSMALLINT *length)
{
    (void)type;
    Handle *s = h;
    /* A failed run leaves a single record. Asking for record 2 gives SQL_NO_DATA, which ends the
       usual loop over the records. */
    if (!s || type != SQL_HANDLE_STMT || !s->hasError || record != 1)
        return SQL_NO_DATA;
    if (state)
        memcpy(state, s->state, 6);
    if (native)
        *native = 0;
    return putText(s->message, message, size, length);
}

EXPORT SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT record, SQLSMALLINT id,
                                         SQLPOINTER v, SQLSMALLINT size, SQLSMALLINT *length)
{
    (void)type, (void)h, (void)record, (void)id, (void)v, (void)size, (void)length;
    /* Error details come through SQLGetDiagRec alone. */
    return SQL_NO_DATA;
}

EXPORT SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT how)
{
    (void)type, (void)h, (void)how;
    /* Commit and rollback both succeed and leave no line in the log. */
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT h, SQLSMALLINT t)
{
    (void)h, (void)t;
    return SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLBindParameter(SQLHSTMT h, SQLUSMALLINT n, SQLSMALLINT io, SQLSMALLINT ct, SQLSMALLINT st,
                                          SQLULEN cs, SQLSMALLINT d, SQLPOINTER v, SQLLEN b, SQLLEN *l)
{
    (void)h, (void)n, (void)io, (void)ct, (void)st, (void)cs, (void)d, (void)v, (void)b, (void)l;
    /* Bound values are dropped, so an exec line shows the statement with its ? marks and not the
       values. */
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLTables(SQLHSTMT h, SQLCHAR *a, SQLSMALLINT al, SQLCHAR *b, SQLSMALLINT bl, SQLCHAR *c,
                                   SQLSMALLINT cl, SQLCHAR *d, SQLSMALLINT dl)
{
    (void)h, (void)a, (void)al, (void)b, (void)bl, (void)c, (void)cl, (void)d, (void)dl;
    return SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLColumns(SQLHSTMT h, SQLCHAR *a, SQLSMALLINT al, SQLCHAR *b, SQLSMALLINT bl, SQLCHAR *c,
                                    SQLSMALLINT cl, SQLCHAR *d, SQLSMALLINT dl)
{
    (void)h, (void)a, (void)al, (void)b, (void)bl, (void)c, (void)cl, (void)d, (void)dl;
    return SQL_ERROR;
}
