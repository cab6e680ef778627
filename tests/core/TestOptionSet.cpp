/*
 * Drives an option set the way a user's session would and checks what follows from it: the HTML
 * fragments, the change signals, the refused values and which controls are enabled. Most tables
 * describe a session as a list of steps, which apply() plays on a fresh OptionSet. For the enabled
 * states an Interlocks object is attached to the set before the steps are played, so it follows
 * the changes as they happen. The order of steps matters, since some rows end with the same kind
 * of choice but get there by another way.
 */
#include "core/Interlocks.h"
#include "core/NumberBox.h"
#include "core/OptionSet.h"

#include <QSignalSpy>
#include <QtTest>

using namespace sorvane;

// Lets an Option be stored in a QVariant, which is how the signal spy hands back the arguments it
// has recorded.
Q_DECLARE_METATYPE(sorvane::Option)

namespace {

// One step of a user's session: set a value (index or state) or a text.
struct Step {
    Option option;
    // Left at -1, the step is a text step; apply() takes 0 and above as a value to set.
    int value = -1;
    QString text;
};

// The value must not be negative, or apply() would treat the step as text and set an empty one.
// Tests of negative values therefore call setValue() directly.
Step choose(Option option, int value)
{
    return {option, value, {}};
}

// The -1 marks the step as text, so an empty text is still a step of its own and clears the box.
Step type(Option option, const QString &text)
{
    return {option, -1, text};
}

// The results of the setters are dropped here: a step that is refused does not stop the session,
// and shows only in the checks made afterwards.
void apply(OptionSet &options, const QList<Step> &steps)
{
    for (const Step &step : steps) {
        if (step.value >= 0)
            options.setValue(step.option, step.value);
        else
            options.setText(step.option, step.text);
    }
}

} // namespace

// The macro has to stand outside any namespace and ahead of the first use of the type, which is
// the steps column of the tables below.
Q_DECLARE_METATYPE(QList<Step>)

class TestOptionSet : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void fragments_data();
    void fragments();
    void alignAttr_data();
    void alignAttr();
    void notifiesOnlyRealChanges();
    void rejectsValuesControlsCannotTake();
    void lookupByName();
    void interlocks_data();
    void interlocks();
    void keptMarkupSignals();
    void eagerImageCount_data();
    void eagerImageCount();
};

// Pins the state of a new set, which the other tests build on: their rows name just the steps that
// differ from it.
void TestOptionSet::initialState()
{
    OptionSet options;
    // The attribute fragments bring their own leading space, so they can be put straight behind
    // the tag name or another attribute.
    QCOMPARE(options.borderAttr(), QStringLiteral(" BORDER=\"0\""));
    // This is empty although OptAlt already stands at 1, as checked below. The ALT fragment
    // appears once a choice has actually been changed.
    QCOMPARE(options.altAttr(), QString());
    QCOMPARE(options.afterTagText(), QString());
    QCOMPARE(options.outHtmlName(), QString());
    QCOMPARE(options.value(Option::OptAlt), 1);
    QCOMPARE(options.value(Option::OptAspect), 3);
    QCOMPARE(options.text(Option::TextTagTitle), QStringLiteral("Image Collection"));
    QCOMPARE(options.text(Option::TxtSorvaneOut), QStringLiteral("SorvaneOut"));
    QCOMPARE(options.alignAttr(), QString());
    // The options added since start as the jobs were before them.
    QCOMPARE(options.value(Option::ChkAllFormats), 0);
    QCOMPARE(options.value(Option::ChkSubFolders), 0);
    QCOMPARE(options.text(Option::TxtSiteRoot), QString());
    QCOMPARE(options.value(Option::ChkSizeRefresh), 0);
    QCOMPARE(options.value(Option::ChkKeepMarkup), 0);
    QCOMPARE(options.value(Option::ChkLazyLoad), 0);
    QCOMPARE(options.text(Option::TxtEagerImages), QStringLiteral("3"));
    QCOMPARE(options.value(Option::OptPageStyle), 0);
}

// Each row gives the steps and then the three fragments expected after them. A fragment the steps
// do not touch is expected as it starts: border0 for the border and nothing for the other two.
void TestOptionSet::fragments_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("after");

    const QString border0 = QStringLiteral(" BORDER=\"0\"");
    // The border choice is still on, so an emptied box gives an attribute with an empty value
    // rather than no attribute.
    QTest::newRow("border chosen, text emptied")
        << QList<Step>{type(Option::TxtBorder, {})} << QStringLiteral(" BORDER=\"\"") << QString() << QString();
    // With the choice at 0 the typed 3 is stored but yields no attribute; the next row sets the
    // choice back to 1 and gets BORDER="3" without typing again.
    QTest::newRow("border off keeps text waiting")
        << QList<Step>{choose(Option::OptBorder, 0), type(Option::TxtBorder, QStringLiteral("3"))} << QString()
        << QString() << QString();
    QTest::newRow("border on again picks the text up")
        << QList<Step>{choose(Option::OptBorder, 0), type(Option::TxtBorder, QStringLiteral("3")),
                       choose(Option::OptBorder, 1)}
        << QStringLiteral(" BORDER=\"3\"") << QString() << QString();
    // OptAlt starts at 1, so choosing 1 at once would change nothing. Going to 0 first makes the
    // second step a real change, which yields the open-ended ALT= that is finished for each image.
    QTest::newRow("alt file name is completed per image")
        << QList<Step>{choose(Option::OptAlt, 0), choose(Option::OptAlt, 1)} << border0 << QStringLiteral(" ALT=")
        << QString();
    QTest::newRow("alt Image") << QList<Step>{choose(Option::OptAlt, 2)} << border0
                               << QStringLiteral(" ALT=\"Image\"") << QString();
    QTest::newRow("alt text chosen while empty")
        << QList<Step>{choose(Option::OptAlt, 3)} << border0 << QStringLiteral(" ALT=\"\"") << QString();
    QTest::newRow("alt text typed verbatim, quotes and all")
        << QList<Step>{choose(Option::OptAlt, 3), type(Option::TxtAlt, QStringLiteral("a\"b"))} << border0
        << QStringLiteral(" ALT=\"a\"b\"") << QString();
    // Choice 2 has a fixed text, so typing into the box leaves the fragment alone; the box counts
    // under choice 3.
    QTest::newRow("alt text typed under another choice waits")
        << QList<Step>{choose(Option::OptAlt, 2), type(Option::TxtAlt, QStringLiteral("x"))} << border0
        << QStringLiteral(" ALT=\"Image\"") << QString();
    // The lower choices carry fixed markup, here the one at index 3, while index 4 takes the text
    // of the box.
    QTest::newRow("after-tag fixed choice")
        << QList<Step>{choose(Option::OptAfterImgTag, 3)} << border0 << QString() << QStringLiteral("<BR><P>");
    QTest::newRow("after-tag text typed under none waits")
        << QList<Step>{type(Option::TextAfterImgTag, QStringLiteral("<HR>"))} << border0 << QString() << QString();
    QTest::newRow("after-tag other picks the waiting text up")
        << QList<Step>{type(Option::TextAfterImgTag, QStringLiteral("<HR>")), choose(Option::OptAfterImgTag, 4)}
        << border0 << QString() << QStringLiteral("<HR>");
    // A fixed choice is made first, so the row also shows that moving on to 4 with an empty box
    // leaves no earlier fragment behind.
    QTest::newRow("after-tag other with empty text is empty")
        << QList<Step>{choose(Option::OptAfterImgTag, 1), choose(Option::OptAfterImgTag, 4)} << border0 << QString()
        << QString();
}

void TestOptionSet::fragments()
{
    QFETCH(QList<Step>, steps);
    OptionSet options;
    // QTEST then compares each fragment with the column of that name in the current row.
    apply(options, steps);
    QTEST(options.borderAttr(), "border");
    QTEST(options.altAttr(), "alt");
    QTEST(options.afterTagText(), "after");
}

void TestOptionSet::alignAttr_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("align");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("top") << 1 << QStringLiteral(" ALIGN=\"TOP\"");
    QTest::newRow("middle") << 2 << QStringLiteral(" ALIGN=\"MIDDLE\"");
    QTest::newRow("bottom") << 3 << QStringLiteral(" ALIGN=\"BOTTOM\"");
    // Index 4 copies the typed word as it stands, so it stays in lower case, whereas the fixed
    // choices give capitals.
    QTest::newRow("text") << 4 << QStringLiteral(" ALIGN=\"left\"");
}

void TestOptionSet::alignAttr()
{
    QFETCH(int, index);
    OptionSet options;
    // The text is set in every row, before the choice. Rows 0 to 3 thereby show that it is ignored
    // there, and row 4 that a waiting text is picked up.
    options.setText(Option::TxtAlign, QStringLiteral("left"));
    options.setValue(Option::OptAlign, index);
    QTEST(options.alignAttr(), "align");
}

void TestOptionSet::notifiesOnlyRealChanges()
{
    OptionSet options;
    QSignalSpy spy(&options, &OptionSet::optionChanged);
    // 1 and "0" are what the set starts with, as the initial BORDER="0" shows, so both calls
    // report Unchanged and send no signal.
    QCOMPARE(options.setValue(Option::OptBorder, 1), OptionSet::SetResult::Unchanged);
    QCOMPARE(options.setText(Option::TxtBorder, QStringLiteral("0")), OptionSet::SetResult::Unchanged);
    QCOMPARE(spy.count(), 0);

    QCOMPARE(options.setText(Option::TxtOutHTML, QStringLiteral("out.htm")), OptionSet::SetResult::Changed);
    QCOMPARE(spy.count(), 1);
    // The first argument of the signal says which option changed; a receiver asks the set for the
    // new value.
    QCOMPARE(spy.at(0).at(0).value<Option>(), Option::TxtOutHTML);
    QCOMPARE(options.outHtmlName(), QStringLiteral("out.htm"));
    options.setText(Option::TxtOutHTML, {});
    QCOMPARE(options.outHtmlName(), QString());
}

void TestOptionSet::rejectsValuesControlsCannotTake()
{
    OptionSet options;
    // The choice starts at 3, so 3 is a value it can take, and 4 is the first one past its end.
    QCOMPARE(options.setValue(Option::OptAspect, 4), OptionSet::SetResult::Rejected);
    QCOMPARE(options.setValue(Option::OptBorder, -1), OptionSet::SetResult::Rejected);
    // A check box has the states 0, 1 and 2, where 2 is the grey one, so 3 is out of range.
    QCOMPARE(options.setValue(Option::ChkLink, 3), OptionSet::SetResult::Rejected);
    // The kinds do not mix: a text box takes no value, and the line below shows that a check box
    // takes no text, not even "1".
    QCOMPARE(options.setValue(Option::TxtBorder, 1), OptionSet::SetResult::Rejected);
    QCOMPARE(options.setText(Option::ChkLink, QStringLiteral("1")), OptionSet::SetResult::Rejected);
    // A refused call leaves the option as it was.
    QCOMPARE(options.value(Option::OptAspect), 3);
}

void TestOptionSet::lookupByName()
{
    QCOMPARE(optionByName(QStringLiteral("TxtJVBGImage")), std::optional<Option>(Option::TxtJVBGImage));
    // Names are matched with regard to case, and an unknown one gives nullopt instead of some
    // default option.
    QCOMPARE(optionByName(QStringLiteral("txtjvbgimage")), std::nullopt);
    QCOMPARE(optionInfo(Option::TxtFooter).settingsLine, 45);
    QCOMPARE(optionInfo(Option::ChkAnlyzeOutDir).settingsLine, 0);
}

// A row checks just the controls it lists. An empty list therefore claims nothing; it does not
// mean that no control is enabled or disabled.
void TestOptionSet::interlocks_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    // Builds the lists from plain literals; QLatin1String suits them because the control names are
    // ASCII.
    const auto list = [](std::initializer_list<const char *> names) {
        QStringList out;
        for (const char *name : names)
            out.append(QLatin1String(name));
        return out;
    };
    // With no steps played, this row checks the states that Interlocks works out on its own when
    // it is constructed.
    QTest::newRow("start states") << QList<Step>{} << list({"TxtBorder", "ChkLink", "ChkTable", "OptAlign"})
                                  << list({"TxtAlt", "ChkJavaView", "OptLinkFile", "TextBorder", "OptTblAlign",
                                           "TxtAbsWidth", "OptAspect", "TxtJavaButton"});
    // The viewer controls need two boxes. Ticking ChkLink frees ChkJavaView, but TxtJavaButton
    // waits until that one is ticked too.
    QTest::newRow("link on, viewer still off")
        << QList<Step>{choose(Option::ChkLink, 1)} << list({"OptLinkFile", "TextLinkExt", "ChkJavaView", "LblLinkDirEx"})
        << list({"TxtJavaButton", "LblJVBGImage"});
    QTest::newRow("viewer after link")
        << QList<Step>{choose(Option::ChkLink, 1), choose(Option::ChkJavaView, 1)}
        << list({"TxtJavaButton", "LblJavaBtnText", "TxtJVBGImage"}) << QStringList();
    QTest::newRow("link off keeps the viewer value, disables its controls")
        << QList<Step>{choose(Option::ChkLink, 1), choose(Option::ChkJavaView, 1), choose(Option::ChkLink, 0)}
        << QStringList() << list({"ChkJavaView", "TxtJavaButton", "OptLinkFile"});
    // ChkJavaView is not chosen again after the link returns, so its controls can come back only
    // because its value outlived being disabled.
    QTest::newRow("link on again brings the viewer controls back")
        << QList<Step>{choose(Option::ChkLink, 1), choose(Option::ChkJavaView, 1), choose(Option::ChkLink, 0),
                       choose(Option::ChkLink, 1)}
        << list({"TxtJavaButton", "ChkJavaView"}) << QStringList();
    QTest::newRow("table on with row align ticked, split clear")
        << QList<Step>{choose(Option::ChkTable, 1)} << list({"OptTblAlign", "TextRowImages", "LblTblAlign"})
        << list({"TextTblApart", "LblTblApart"});
    // The label follows the table box, while the buttons also need the row align box, so clearing
    // that one greys the buttons alone.
    QTest::newRow("row align cleared keeps its label")
        << QList<Step>{choose(Option::ChkTable, 1), choose(Option::ChkTblAlign, 0)} << list({"LblTblAlign"})
        << list({"OptTblAlign"});
    // OptTblAlign is disabled in the start states but enabled here with the table still off: a
    // change of ChkTblAlign sets it without asking for the table. TextRowImages does depend on the
    // table and stays disabled.
    QTest::newRow("row align ticked while table is off enables the buttons")
        << QList<Step>{choose(Option::ChkTblAlign, 0), choose(Option::ChkTblAlign, 1)} << list({"OptTblAlign"})
        << list({"TextRowImages"});
    // State 2 is neither on nor off for the rules, so TxtAbsWidth keeps the disabled state it
    // started with.
    QTest::newRow("grey state drives nothing")
        << QList<Step>{choose(Option::ChkAbsSize, 2)} << QStringList() << list({"TxtAbsWidth"});
    QTest::newRow("border off and on")
        << QList<Step>{choose(Option::OptBorder, 0)} << list({"LblBoderVal"}) << list({"TxtBorder"});
    QTest::newRow("alt text choice") << QList<Step>{choose(Option::OptAlt, 3)} << list({"TxtAlt"}) << QStringList();
    // These are the controls that ChkKeepMarkup overrides; the rows below check that it greys them
    // and hands them back.
    const QStringList markup = list({"OptBorder", "LblBoderVal", "TxtBorder", "OptAlt", "TxtAlt", "OptAlign", "TxtAlign"});
    QTest::newRow("kept markup greys the ALT, BORDER and ALIGN controls")
        << QList<Step>{choose(Option::OptAlt, 3), choose(Option::ChkKeepMarkup, 1)} << list({"ChkDQwh", "ChkSizeForce"})
        << markup;
    QTest::newRow("cleared again, each control is back as its own rule left it")
        << QList<Step>{choose(Option::OptAlt, 3), choose(Option::ChkKeepMarkup, 1), choose(Option::ChkKeepMarkup, 0)}
        << list({"OptBorder", "TxtBorder", "OptAlt", "TxtAlt", "OptAlign", "TxtAlign"}) << QStringList();
    // The own rules of the controls go on working under the override. Both choices are made while
    // it is on, and after clearing it TxtAlt is enabled and TxtBorder is not, as if it had never
    // been set.
    QTest::newRow("choices made while greyed take effect when cleared")
        << QList<Step>{choose(Option::ChkKeepMarkup, 1), choose(Option::OptAlt, 3), choose(Option::OptBorder, 0),
                       choose(Option::ChkKeepMarkup, 0)}
        << list({"TxtAlt", "OptBorder"}) << list({"TxtBorder"});
    QTest::newRow("grey state of the kept markup drives nothing")
        << QList<Step>{choose(Option::ChkKeepMarkup, 2)}
        << list({"OptBorder", "LblBoderVal", "TxtBorder", "OptAlt", "OptAlign", "TxtAlign"}) << QStringList();
}

// The window hears of every change it must show, and only of real ones.
void TestOptionSet::keptMarkupSignals()
{
    OptionSet options;
    Interlocks interlocks(options);
    // The spy is attached after Interlocks has worked out its start states, so it counts only what
    // the later changes cause.
    QSignalSpy spy(&interlocks, &Interlocks::enabledChanged);
    options.setValue(Option::ChkKeepMarkup, 1);
    QCOMPARE(spy.count(), 7);
    // The second argument is the new enabled state, and turning the option on may only disable
    // controls.
    for (const QList<QVariant> &signal : spy)
        QVERIFY(!signal.at(1).toBool());
    // Without this the signals from above would be counted again in the next check.
    spy.clear();
    options.setValue(Option::OptAlt, 3); // TxtAlt's own rule enables it, yet it stays grey
    QCOMPARE(spy.count(), 0);
    options.setValue(Option::ChkKeepMarkup, 0);
    // The choice made while the control was grey shows now, without OptAlt being set again.
    QVERIFY(interlocks.isEnabled(QStringLiteral("TxtAlt")));
    QVERIFY(interlocks.dependentControls().contains(QStringLiteral("OptAlign")));
}

void TestOptionSet::interlocks()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    OptionSet options;
    // Interlocks has to exist before the steps are applied, since some results depend on the order
    // of changes and not just on the final values.
    Interlocks interlocks(options);
    apply(options, steps);
    // The control's name is the failure message, as the row's tag alone would not tell which entry
    // of the list went wrong.
    for (const QString &control : enabled)
        QVERIFY2(interlocks.isEnabled(control), qPrintable(control));
    for (const QString &control : disabled)
        QVERIFY2(!interlocks.isEnabled(control), qPrintable(control));
}

void TestOptionSet::eagerImageCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count"); // -1: refused with the message
    QTest::addColumn<QString>("message");

    const QString notANumber =
        QStringLiteral("遅延させない先頭の画像の数が数値ではありません。\r\n有効な値に設定しなおしてください");
    QTest::newRow("initial") << "3" << 3 << QString();
    QTest::newRow("none spared") << "0" << 0 << QString();
    // Surrounding spaces are accepted and a fraction gives a whole number. As 2.5 becomes 2,
    // halves are at least not always rounded up.
    QTest::newRow("spaces and a half, read as the other boxes read") << " 2.5 " << 2 << QString();
    QTest::newRow("empty") << "" << -1 << notANumber;
    QTest::newRow("letters") << "three" << -1 << notANumber;
    // A negative count gets the same message as letters do, not one of its own.
    QTest::newRow("negative") << "-1" << -1 << notANumber;
    // The digits are fine but the number is beyond the 2147483647 that a 32-bit int can hold, so
    // it has a message of its own.
    QTest::newRow("too large") << "99999999999" << -1
                               << QStringLiteral("遅延させない先頭の画像の数が大きすぎます。\r\n有効な値に設定しなおしてください");
}

void TestOptionSet::eagerImageCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    OptionSet options;
    options.setText(Option::TxtEagerImages, text);
    const Result<int> read = sorvane::eagerImageCount(options);
    // A count of -1 marks a row that must be refused, which works because a valid count is never
    // negative.
    QCOMPARE(read.ok(), count >= 0);
    if (read.ok())
        QCOMPARE(*read, count);
    else
        QTEST(read.error(), "message");
}

QTEST_APPLESS_MAIN(TestOptionSet)
#include "TestOptionSet.moc"
