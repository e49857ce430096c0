// SPDX-License-Identifier: MIT
#pragma once
// The records that the copy-cataloguing tests serve from their Zebra servers
// (tests/catalogue/fixtures/copycat, written by make_fixtures.py there) and the thirteen
// values the MARC reader must give for each, in file order.
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace CopyCatalogueFixtures {

// The path is built from the folder of this header as __FILE__ names it, not the working
// directory; e.g. "marc21-utf8.mrc" becomes <header
// folder>/../catalogue/fixtures/copycat/marc21-utf8.mrc, and cleanPath folds the ".." away.
inline QString file(const QString &name)
{
    return QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath()
                           + QStringLiteral("/../catalogue/fixtures/copycat/") + name);
}

// CNMARC records in GBK encoding, so reading them needs a conversion from GBK.
inline QString cnmarcGbk() { return file(QStringLiteral("cnmarc-gbk.mrc")); }
// CNMARC records already in UTF-8.
inline QString cnmarcUtf8() { return file(QStringLiteral("cnmarc-utf8.mrc")); }
// MARC 21 records in UTF-8, including ones with Chinese and accented Latin text.
inline QString marc21Utf8() { return file(QStringLiteral("marc21-utf8.mrc")); }
// One MARC 21 record in MARC-8, served beside marc21Utf8(): ISBN 9781555551001,
// 名称 "Café society", 作者 "Anne Müller", 出版社 "Éditions Test".
inline QString marc21Marc8() { return file(QStringLiteral("marc21-marc8.mrc")); }

// 名称, 作者, isbn, 价格, 出版地, 出版社, 出版时间, 页数, 尺寸, 附件, 分类号, 分类名, 提要
inline QList<QStringList> cnmarcValues()
{
    // A null QString marks a column for which the record gives no value, so the reader must
    // produce no text there.
    const QString none;
    // Five rows of thirteen strings each, in the column order above. ISBNs are expected exactly as
    // the records print them, e.g. "7-302-02368-9" with hyphens and "7111075757" with ten digits
    // and none, so the reader must not normalise them. Page counts keep "页", sizes are written as
    // "20cm" with no space, and 附件 is filled only for the second row.
    return {
        {QStringLiteral("红楼梦"), QStringLiteral("(清)曹雪芹著"), QStringLiteral("9787020002207"),
         QStringLiteral("59.70"), QStringLiteral("北京"), QStringLiteral("人民文学出版社"), QStringLiteral("1996.12"),
         QStringLiteral("1606页"), QStringLiteral("20cm"), none, QStringLiteral("I242.4"), QStringLiteral("章回小说"),
         QStringLiteral("中国古典长篇小说。")},
        {QStringLiteral("数据结构"), QStringLiteral("严蔚敏, 吴伟民编著"), QStringLiteral("7-302-02368-9"),
         QStringLiteral("30.00"), QStringLiteral("北京"), QStringLiteral("清华大学出版社"), QStringLiteral("1997.4"),
         QStringLiteral("335页"), QStringLiteral("26cm"), QStringLiteral("光盘1张"), QStringLiteral("TP311.12"),
         QStringLiteral("数据结构"), none},
        {QStringLiteral("设计模式"), QStringLiteral("李英军等译"), QStringLiteral("7111075757"), QStringLiteral("35.00"),
         QStringLiteral("北京"), QStringLiteral("机械工业出版社"), QStringLiteral("2000.9"), QStringLiteral("254页"),
         QStringLiteral("26cm"), none, QStringLiteral("TP312"), QStringLiteral("面向对象语言"),
         QStringLiteral("本书介绍二十三个设计模式。")},
        {QStringLiteral("平凡的世界"), QStringLiteral("路遥著"), QStringLiteral("978-7-5302-1218-9"),
         QStringLiteral("64.00"), QStringLiteral("北京"), QStringLiteral("北京十月文艺出版社"), QStringLiteral("2012.3"),
         QStringLiteral("1272页"), QStringLiteral("23cm"), none, QStringLiteral("I247.57"), QStringLiteral("长篇小说"),
         none},
        {QStringLiteral("人生"), QStringLiteral("路遥著"), QStringLiteral("9787020010714"), QStringLiteral("12.00"),
         QStringLiteral("北京"), QStringLiteral("人民文学出版社"), QStringLiteral("1982.6"), QStringLiteral("201页"),
         QStringLiteral("19cm"), none, QStringLiteral("I247.5"), QStringLiteral("中篇小说"), none},
    };
}

// Four rows in the same thirteen-column order. The third is a Chinese book in MARC 21, and the
// fourth has accented Latin text, no price and no classification number, yet still has the class
// name "France".
inline QList<QStringList> marc21Values()
{
    // A null QString is the expected value where the record has no field, as in cnmarcValues().
    const QString none;
    // Unlike CNMARC, page counts here are bare numbers ("650"), sizes have a space ("25 cm"), and
    // dates are kept as printed, e.g. "c1997" with its prefix.
    return {
        {QStringLiteral("The art of computer programming : fundamental algorithms"), QStringLiteral("Donald E. Knuth"),
         QStringLiteral("9780201896831"), QStringLiteral("59.99"), QStringLiteral("Reading, Mass."),
         QStringLiteral("Addison-Wesley"), QStringLiteral("c1997"), QStringLiteral("650"), QStringLiteral("25 cm"), none,
         QStringLiteral("005.1"), QStringLiteral("Computer programming"),
         QStringLiteral("Information structures and fundamental algorithms.")},
        {QStringLiteral("The C programming language"), QStringLiteral("Brian W. Kernighan, Dennis M. Ritchie"),
         QStringLiteral("0131103628"), QStringLiteral("40.00"), QStringLiteral("Englewood Cliffs, N.J."),
         QStringLiteral("Prentice Hall"), QStringLiteral("1988"), QStringLiteral("272"), QStringLiteral("24 cm"),
         QStringLiteral("1 computer disk"), QStringLiteral("QA76.73.C15"), QStringLiteral("C (Computer program language)"),
         none},
        {QStringLiteral("三体"), QStringLiteral("刘慈欣著"), QStringLiteral("9787536692930"), QStringLiteral("23.00"),
         QStringLiteral("重庆"), QStringLiteral("重庆出版社"), QStringLiteral("2008"), QStringLiteral("302"),
         QStringLiteral("23 cm"), none, QStringLiteral("I247.55"), QStringLiteral("科学幻想小说"),
         QStringLiteral("文化大革命时期，一个秘密军事工程向太空发出了信号。")},
        {QStringLiteral("Les misérables"), QStringLiteral("Victor Hugo ; translated by Norman Denny"),
         QStringLiteral("9780140444308"), none, QStringLiteral("London"), QStringLiteral("Penguin"),
         QStringLiteral("1982"), QStringLiteral("1231"), QStringLiteral("20 cm"), none, none, QStringLiteral("France"),
         none},
    };
}

} // namespace CopyCatalogueFixtures
