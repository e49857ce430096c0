// SPDX-License-Identifier: MIT
// The tables and columns of the library database.
#include "foundation/Schema.h"

namespace Schema {
namespace {
using T = Type;

// since takes its member default of 1; later-version columns are written as full Column
// initialisers instead. An empty def means no default clause.
Column c(const char *name, Type type, const char *def = "")
{
    return Column{QString::fromUtf8(name), type, QString::fromUtf8(def)};
}

// Every use pairs this single Text column with uniqueKey set to that same column, so each value
// appears once.
QList<Column> codeTable(const char *nameColumn)
{
    return {c(nameColumn, T::Text)};
}

// Order matters in three ways. createStatements emits tables in this order, version-1 index
// numbers follow it, and spelling() resolves differing spellings by first occurrence. Appending
// new tables at the end keeps the earlier numbers fixed.
QList<Table> build()
{
    QList<Table> t;
    // This table has no unique key and no indexes. Money defaults are "0" and Real multipliers
    // default to "1". The two version-3 columns carry since 3, so addedStatements(…, 3) adds them
    // to existing databases with their defaults.
    t.append({QStringLiteral("系统设置"),
              {c("图书馆名", T::Text), c("地址", T::Text), c("电话", T::Text), c("负责人", T::Text),
               c("超期每日罚金", T::Money, "0"), c("押金倍数", T::Real, "1"), c("赔损金额倍数", T::Real, "1"),
               c("开户费", T::Money, "0"), c("借出时打印清单", T::YesNo), c("启用押金功能", T::YesNo),
               c("借阅数量限制功能", T::YesNo), c("启用超期罚金", T::YesNo), c("启用读者租金", T::YesNo),
               c("启用读者有效期", T::YesNo), c("启用租金功能", T::YesNo), c("显示院系", T::YesNo),
               c("显示班级", T::YesNo), c("启用预定功能", T::YesNo), c("借阅证背面文字", T::Memo),
               c("WebNotice", T::Memo), c("a1", T::Text), c("a2", T::Text), c("a3", T::Text),
               c("借阅焦点编号", T::YesNo), c("借阅焦点条形码", T::YesNo), c("归还焦点条形码", T::YesNo),
               c("归还焦点图书编号", T::YesNo), c("归还焦点读者编号", T::YesNo),
               // Version 3: readers may reserve on the web (off until the library opens it),
               // each reservation running this many days.
               Column{QStringLiteral("网上预定"), T::YesNo, QStringLiteral("false"), 3},
               Column{QStringLiteral("预定天数"), T::Integer, QStringLiteral("3"), 3}},
              {},
              {}});
    // The unique key is AdminName. Schema::exists() looks for this table's name.
    t.append({QStringLiteral("管理员"),
              {c("AdminName", T::Text), c("pwd", T::Text), c("qxadmin", T::YesNo), c("qxdel", T::YesNo),
               c("qxbk", T::YesNo), c("qxrd", T::YesNo), c("qxqk", T::YesNo), c("qxwp", T::YesNo),
               c("qxbkxg", T::YesNo), c("qxrdxg", T::YesNo), c("qxqkxg", T::YesNo), c("qxDjXg", T::YesNo),
               c("qxwpxg", T::YesNo), c("qxborrow", T::YesNo), c("qxReturn", T::YesNo),
               c("qxSysSet", T::YesNo), c("qxAddData", T::YesNo), c("qxModifyStock", T::YesNo)},
              QStringLiteral("AdminName"),
              {}});
    // The Counter id becomes an autoincrementing integer primary key on SQLite and a serial
    // primary key on PostgreSQL.
    t.append({QStringLiteral("管理员日志"),
              {c("id", T::Counter), c("事件", T::Text), c("日期", T::DateTime), c("管理员", T::Text),
               c("说明", T::Text)},
              {},
              {}});
    // Besides the unique 编号, six indexes follow, one of them over two columns (分类号, zch). As the
    // first version-1 table with indexes, it gets ix_1 to ix_6.
    t.append({QStringLiteral("图书"),
              {c("编号", T::Text), c("条形码", T::Text), c("名称", T::Text), c("出版社", T::Text),
               c("分类号", T::Text), c("分类", T::Text), c("二级分类", T::Text), c("存放位置", T::Text),
               c("索书号", T::Text), c("作者", T::Text), c("译者", T::Text), c("数量", T::Integer, "0"),
               c("价格", T::Money, "0"), c("出版时间", T::Text), c("页数", T::Integer), c("isbn", T::Text),
               c("版次", T::Text), c("借出次数", T::Integer, "0"), c("状态", T::Text), c("简介", T::Memo),
               c("py", T::Text), c("zch", T::Integer), c("币种", T::Text), c("物品级别", T::Text),
               c("登记人", T::Text), c("入库时间", T::DateTime), c("密级", T::Text), c("a1", T::Text),
               c("a2", T::Text), c("a3", T::Text), c("附件", T::Text), c("来源", T::Text),
               c("捐赠人", T::Text), c("图片地址", T::Text), c("绝对地址", T::Text), c("预定状况", T::Text),
               c("预定到期时间", T::DateTime), c("TmpA", T::Text)},
              QStringLiteral("编号"),
              {{QStringLiteral("条形码")}, {QStringLiteral("名称")}, {QStringLiteral("py")},
               {QStringLiteral("分类号"), QStringLiteral("zch")}, {QStringLiteral("入库时间")},
               {QStringLiteral("预定到期时间")}}});
    // Four indexes become ix_7 to ix_10.
    t.append({QStringLiteral("期刊"),
              {c("编号", T::Text), c("名称", T::Text), c("条形码", T::Text), c("物品级别", T::Text),
               c("分类", T::Text), c("二级分类", T::Text), c("出版社", T::Text), c("存放位置", T::Text),
               c("数量", T::Integer, "0"), c("ISSN", T::Text), c("py", T::Text), c("国内统一刊号", T::Text),
               c("邮发代号", T::Text), c("出版时间", T::Text), c("第几期", T::Text), c("入库时间", T::DateTime),
               c("总第几期", T::Text), c("价格", T::Money, "0"), c("币种", T::Text),
               c("借出次数", T::Integer, "0"), c("状态", T::Text), c("来源", T::Text), c("捐赠人", T::Text),
               c("简介", T::Memo), c("登记人", T::Text), c("图片地址", T::Text), c("绝对地址", T::Text),
               c("预定状况", T::Text), c("预定到期时间", T::DateTime)},
              QStringLiteral("编号"),
              {{QStringLiteral("条形码")}, {QStringLiteral("名称")}, {QStringLiteral("入库时间")},
               {QStringLiteral("预定到期时间")}}});
    // pic is a Picture, stored as blob or bytea. 有效期 is a Date, so it is held to the 10-character
    // form. The two indexes become ix_11 and ix_12.
    t.append({QStringLiteral("读者库"),
              {c("读者编号", T::Text), c("读者姓名", T::Text), c("性别", T::Text), c("类别", T::Text),
               c("单位部门", T::Text), c("住址", T::Text), c("联系电话", T::Text), c("班级", T::Text),
               c("院系", T::Text), c("有效证件", T::Text), c("证件号码", T::Text),
               c("累计借阅次数", T::Integer, "0"), c("未还数量", T::Integer, "0"), c("有效期", T::Date),
               c("状态", T::Text), c("备注", T::Memo), c("密码", T::Text), c("卡内金额", T::Money, "0"),
               c("登记人", T::Text), c("CardId", T::Text), c("登记日期", T::DateTime), c("py", T::Text),
               c("pic", T::Picture), c("TmpA", T::Text)},
              QStringLiteral("读者编号"),
              {{QStringLiteral("CardId")}, {QStringLiteral("读者姓名")}}});
    // This table has no unique key. Its seven indexes, ix_13 to ix_19, mostly pair a lookup column
    // with 已还, a Text column.
    t.append({QStringLiteral("借出记录"),
              {c("id", T::Counter), c("读者编号", T::Text), c("读者姓名", T::Text), c("cardId", T::Text),
               c("条形码", T::Text), c("编号", T::Text), c("名称", T::Text), c("类别", T::Text),
               c("物品级别", T::Text), c("价格", T::Money, "0"), c("附件", T::Text), c("借阅日期", T::Date),
               c("应还日期", T::Date), c("归还日期", T::Date), c("已还", T::Text), c("租金", T::Money, "0"),
               c("押金", T::Money, "0"), c("罚金", T::Money, "0"), c("实际租期", T::Integer, "0"),
               c("实际租金", T::Money, "0"), c("借阅经手人", T::Text), c("归还经手人", T::Text),
               c("物品状况", T::Text), c("赔偿金额", T::Money, "0"), c("归还备注", T::Memo)},
              {},
              {{QStringLiteral("读者编号"), QStringLiteral("已还")},
               {QStringLiteral("编号"), QStringLiteral("已还")},
               {QStringLiteral("条形码"), QStringLiteral("已还")},
               {QStringLiteral("借阅日期")},
               {QStringLiteral("应还日期")},
               {QStringLiteral("归还日期")},
               {QStringLiteral("已还"), QStringLiteral("应还日期")}}});
    // Its one index, on 时间, becomes ix_20.
    t.append({QStringLiteral("收入"),
              {c("id", T::Counter), c("项目", T::Text), c("时间", T::DateTime), c("读者编号", T::Text),
               c("读者姓名", T::Text), c("金额", T::Money, "0"), c("管理员", T::Text), c("备注", T::Memo)},
              {},
              {{QStringLiteral("时间")}}});
    // Each reader category is unique by 类别名, and its numeric settings default to 0.
    t.append({QStringLiteral("读者类别"),
              {c("类别名", T::Text), c("借阅天数", T::Integer, "0"), c("借阅数量限制", T::Integer, "0"),
               c("租金", T::Money, "0")},
              QStringLiteral("类别名"),
              {}});
    // Item levels are unique by 名称, and 租金 and 可借数量 default to 0.
    t.append({QStringLiteral("物品级别"),
              {c("名称", T::Text), c("租金", T::Money, "0"), c("可借数量", T::Integer, "0")},
              QStringLiteral("名称"),
              {}});
    // These code tables, down to 班级, each hold one unique Text column and no further indexes.
    t.append({QStringLiteral("分类"), codeTable("名称"), QStringLiteral("名称"), {}});
    t.append({QStringLiteral("二级分类"), codeTable("名称"), QStringLiteral("名称"), {}});
    // Besides the unique 出版社名, the ISBN index becomes ix_21, the last number version-1 tables use.
    t.append({QStringLiteral("出版社名"),
              {c("出版社名", T::Text), c("ISBN", T::Text), c("出版地", T::Text)},
              QStringLiteral("出版社名"),
              {{QStringLiteral("ISBN")}}});
    t.append({QStringLiteral("单位名称"), codeTable("单位名称"), QStringLiteral("单位名称"), {}});
    t.append({QStringLiteral("存放位置"), codeTable("存放位置名"), QStringLiteral("存放位置名"), {}});
    t.append({QStringLiteral("证件名"), codeTable("证件名"), QStringLiteral("证件名"), {}});
    t.append({QStringLiteral("币种"), codeTable("币种"), QStringLiteral("币种"), {}});
    t.append({QStringLiteral("附件名"), codeTable("附件名"), QStringLiteral("附件名"), {}});
    t.append({QStringLiteral("a1"), codeTable("名称"), QStringLiteral("名称"), {}});
    t.append({QStringLiteral("a2"), codeTable("名称"), QStringLiteral("名称"), {}});
    t.append({QStringLiteral("a3"), codeTable("名称"), QStringLiteral("名称"), {}});
    t.append({QStringLiteral("院系"), codeTable("名称"), QStringLiteral("名称"), {}});
    t.append({QStringLiteral("班级"), codeTable("名称"), QStringLiteral("名称"), {}});
    // This table has no unique key and no indexes, and its memo column is Text, not Memo.
    t.append({QStringLiteral("b_tuiJian"),
              {c("id", T::Counter), c("编号", T::Text), c("名称", T::Text), c("作者", T::Text),
               c("分类", T::Text), c("存放位置", T::Text), c("推荐人", T::Text), c("memo", T::Text)},
              {},
              {}});
    // Version 2: the Z39.50 and SRU servers that copy cataloguing asks, kept per library
    // so that every workstation sees the same list.
    t.append({QStringLiteral("联机目标"),
              {c("名称", T::Text), c("主机", T::Text), c("端口", T::Integer), c("数据库名", T::Text),
               c("协议", T::Text), c("记录语法", T::Text), c("记录格式", T::Text), c("字符集", T::Text),
               c("用户名", T::Text), c("密码", T::Text), c("启用", T::YesNo), c("顺序", T::Integer, "0")},
              QStringLiteral("名称"),
              {},
              2});
    // 联机目标, appended last with since 2, is left out of version-1 builds and is created whole by
    // addedStatements(…, 2). Its indexes would be named ix_联机目标_n, though it has none.
    return t;
}
} // namespace

// The list is built once, on first call. The reference and every pointer findTable or findColumn
// returns stay valid afterwards.
const QList<Table> &tables()
{
    static const QList<Table> all = build();
    return all;
}

} // namespace Schema
