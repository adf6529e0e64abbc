#include "session/Registration.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Registration, FieldsAreCheckedInTheDialogsOrder)
{
    const RegistrationFields good{u" 张三 "_s,       u"11010519491231002X"_s, u"北京"_s,
                                  u"长安街 1 号"_s,  u"010-1234567"_s,        u"13800138000"_s,
                                  u"z@example.com"_s};
    EXPECT_EQ(FirstInvalidRegistrationField(good), QString());
    struct Case
    {
        RegistrationFields fields;
        const char16_t *invalid;
    };
    auto with = [&](auto change) {
        RegistrationFields f = good;
        change(f);
        return f;
    };
    const Case cases[] = {
        {with([](auto &f) { f.name = u"   "_s; }), u"name"},
        {with([](auto &f) { f.name = QString(16, u'x'); }), u"name"},
        {with([](auto &f) {
             f.name.clear();
             f.area.clear();
         }),
         u"name"}, // first one wins
        {with([](auto &f) {
             f.area.clear();
             f.idCard.clear();
         }),
         u"area"},
        {with([](auto &f) { f.idCard = u"11010519491231002Y"_s; }), u"idcard"},
        {with([](auto &f) { f.email = u" "_s; }), u"email"},
        {with([](auto &f) { f.address.clear(); }), u"address"},
        {with([](auto &f) { f.tel = u"123456"_s; }), u"tel"},
        {with([](auto &f) { f.mobile = u"1380013800a"_s; }), u"mobile"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FirstInvalidRegistrationField(c.fields), QString::fromUtf16(c.invalid));
}
