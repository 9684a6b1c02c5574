/*
 * Gives each test its own SQLite file, copied from a template database that is built on first use,
 * and points DM1 at a data module connected to that copy. Rows then go in through add, which
 * consults the schema description to complete them, and count reads back how many match.
 */
#include "fixture_records.h"

#include "core/db/invoicing_tables.h"
#include "core/db/schema.h"

#include <QFile>
#include <QStringList>

void RecordsFixture::createTables(Database &db)
{
    Schema::createDeclarationProductTables(db);
    Schema::createAndUpgrade(db);
    Schema::CreateTables(db);
}

RecordsFixture::RecordsFixture() : dm(std::make_unique<TDM1>())
{
    m_previous = DM1;
    DM1 = dm.get();
    // The schema is built once per process and copied for every fixture.
    static QTemporaryDir templateDir;
    const QString templateFile = templateDir.filePath(QStringLiteral("template.db"));
    if (!QFile::exists(templateFile)) {
        Database db;
        db.openSqlite(templateFile);
        createTables(db);
        // The template is closed before it is copied, so the copy is taken from a finished file.
        db.close();
    }
    const QString file = dir.filePath(QStringLiteral("records.db"));
    QFile::copy(templateFile, file);
    dm->TovanDB.openSqlite(file);
    dm->KullaniciId = 7;
}

RecordsFixture::~RecordsFixture()
{
    // The data module is destroyed while DM1 still holds its address, and the earlier pointer
    // comes back only afterwards. Overlapping fixtures must therefore end in reverse order of
    // creation.
    dm.reset();
    DM1 = m_previous;
}

int RecordsFixture::add(const QString &table, const QVariantMap &given)
{
    // Required columns that a case does not care about get a neutral value.
    QVariantMap values = given;
    if (const Schema::Table *t = Schema::findTable(table)) {
        for (const Schema::Column &c : t->columns) {
            // Given values win and identity columns are left to the database. A table unknown to
            // the schema gets the given values only.
            if (c.required && c.type != Schema::Type::Identity && !values.contains(c.name))
                values.insert(c.name, c.isVarchar() ? QVariant(QString(u""_qs)) : QVariant(0));
        }
    }
    QStringList names, marks;
    QVariantList binds;
    // One pass fills all three lists, so names, marks and binds stay aligned. With InvoiceNo and
    // invGUID as the only values, the statement ends in (InvoiceNo,invGUID) VALUES (?,?).
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u','));
    try {
        return int(db().insert(sql, Binds(binds)));
    } catch (const DbError &e) {
        // The statement is put before the error text so that a failed insert shows which columns
        // it used.
        throw DbError(sql + QStringLiteral(": ") + e.text());
    }
}

int RecordsFixture::count(const QString &table, const QString &where)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : u" WHERE " + where))
        .toInt();
}
