// Accuracy of the general fit against the NIST StRD nonlinear regression
// sets (tests/data/strd/nonlinear, copied unchanged from
// https://www.itl.nist.gov/div898/strd/nls/nls_main.shtml; MGH17 typed from
// it, see its README): every model is
// typed as a general-fit equation with the NIST starting values as its
// initial values, and the certified parameters, standard deviations,
// residual sum of squares and residual standard deviation are compared by
// their log relative error (correct significant digits).

#include "CurveFitFixtures.h"
#include "shell/MessageCatcher.h"
#include "plot/settings/GeneralFit.h"
#include "curvefit/LevMar.h"
#include "data/columns/RegInfo.h"
#include "formula/Calculator.h"
#include "plot/canvas/DataSheet.h"
#include "support/MPTestMain.h"

#include <QFile>
#include <QRegularExpression>

using namespace CurveFitFixtures;

namespace
{

// One data set as read from its file. The four parameter vectors run in parallel, so index k
// belongs to b(k+1) in each, and x and y are paired the same way. A set that could not be read
// keeps empty vectors and zero sums.
struct Certified {
    QVector<double> start1, start2, values, deviations;
    double rss = 0, rsd = 0;
    QVector<double> x, y;
};

// Reads the file in two passes: the first picks up the parameter table, the certified sums and the
// line range of the data, and the second reads that range. A file that cannot be opened gives an
// empty result rather than an error, which the caller notices when the parameter count does not
// match the model.
Certified readSet(const QString &name)
{
    Certified c;
    QFile file(QStringLiteral(MP_TEST_DATA_DIR "/strd/nonlinear/") + name + ".dat");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return c;
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    // A parameter row needs four columns after the equals sign: first start, second start,
    // certified value, standard deviation. Text that merely mentions b1 does not match.
    const QRegularExpression parameter(QStringLiteral("^\\s*b\\d+\\s*=\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
    const QRegularExpression dataLines(QStringLiteral("Data\\s+\\(lines (\\d+) to (\\d+)\\)"));
    // With last below first, a header that names no data range leaves the reading loop without a
    // single pass.
    int first = 0, last = -1;
    for (const QString &line : lines) {
        const auto p = parameter.match(line);
        if (p.hasMatch()) {
            c.start1 << p.captured(1).toDouble();
            c.start2 << p.captured(2).toDouble();
            c.values << p.captured(3).toDouble();
            c.deviations << p.captured(4).toDouble();
        } else if (line.startsWith(QLatin1String("Residual Sum of Squares:"))) {
            c.rss = line.section(':', 1).trimmed().toDouble();
        } else if (line.startsWith(QLatin1String("Residual Standard Deviation:"))) {
            c.rsd = line.section(':', 1).trimmed().toDouble();
        }
        const auto d = dataLines.match(line);
        // Only the first data range counts; once last is set, later matches are ignored.
        if (d.hasMatch() && last < 0) {
            first = d.captured(1).toInt();
            last = d.captured(2).toInt();
        }
    }
    // The header counts lines from 1 and includes both ends, while the list counts from 0, hence n
    // - 1. A range of 61 to 74 reads indices 60 to 73, 14 rows. The size test stops a truncated
    // file from running past the list.
    for (int n = first; n <= last && n - 1 < lines.size(); ++n) {
        const QStringList cells = lines.at(n - 1).simplified().split(' ');
        if (cells.size() >= 2) {
            // The response comes first in these files and the predictor second, so the columns are
            // swapped on reading.
            c.y << cells.at(0).toDouble();
            c.x << cells.at(1).toDouble();
        }
    }
    return c;
}

enum Difficulty { Lower, Average, Higher };

// A model in the syntax of the general fit, with M0 as the independent variable. Parameter m(k+1)
// must be the file's b(k+1), because starts and certified values are matched by position alone.
// partials.at(k) is the derivative by m(k+1), and the length of the list is also the expected
// parameter count. radians matters for equations with trigonometric functions.
struct Model {
    const char *name;
    Difficulty difficulty;
    bool radians;
    const char *equation;
    QStringList partials;
};

// The table is built on the first call and lives until the program ends, so pointers to its
// entries stay valid. A partial that is out of order would pair a derivative with the wrong
// parameter: in ENSO the fourth one differentiates by m4, the period inside both cos(2*pi*M0/m4)
// and sin(2*pi*M0/m4), and therefore carries the factor 2*pi*M0/m4^2.
const QVector<Model> &models()
{
    static const QVector<Model> all = {
        {"Misra1a", Lower, false, "m1*(1-exp(-m2*M0))", {"1-exp(-m2*M0)", "m1*M0*exp(-m2*M0)"}},
        {"Chwirut2", Lower, false, "exp(-m1*M0)/(m2+m3*M0)",
         {"-M0*exp(-m1*M0)/(m2+m3*M0)", "-exp(-m1*M0)/(m2+m3*M0)^2", "-M0*exp(-m1*M0)/(m2+m3*M0)^2"}},
        {"Gauss1", Lower, false,
         "m1*exp(-m2*M0) + m3*exp(0-(M0-m4)^2/m5^2) + m6*exp(0-(M0-m7)^2/m8^2)",
         {"exp(-m2*M0)", "-m1*M0*exp(-m2*M0)", "exp(0-(M0-m4)^2/m5^2)", "m3*exp(0-(M0-m4)^2/m5^2)*2*(M0-m4)/m5^2",
          "m3*exp(0-(M0-m4)^2/m5^2)*2*(M0-m4)^2/m5^3", "exp(0-(M0-m7)^2/m8^2)",
          "m6*exp(0-(M0-m7)^2/m8^2)*2*(M0-m7)/m8^2", "m6*exp(0-(M0-m7)^2/m8^2)*2*(M0-m7)^2/m8^3"}},
        {"DanWood", Lower, false, "m1*M0^m2", {"M0^m2", "m1*M0^m2*ln(M0)"}},
        {"Kirby2", Average, false, "(m1+m2*M0+m3*M0^2)/(1+m4*M0+m5*M0^2)",
         {"1/(1+m4*M0+m5*M0^2)", "M0/(1+m4*M0+m5*M0^2)", "M0^2/(1+m4*M0+m5*M0^2)",
          "0-(m1+m2*M0+m3*M0^2)*M0/(1+m4*M0+m5*M0^2)^2", "0-(m1+m2*M0+m3*M0^2)*M0^2/(1+m4*M0+m5*M0^2)^2"}},
        {"Lanczos2", Average, false, "m1*exp(-m2*M0) + m3*exp(-m4*M0) + m5*exp(-m6*M0)",
         {"exp(-m2*M0)", "-m1*M0*exp(-m2*M0)", "exp(-m4*M0)", "-m3*M0*exp(-m4*M0)", "exp(-m6*M0)",
          "-m5*M0*exp(-m6*M0)"}},
        {"MGH17", Average, false, "m1 + m2*exp(-M0*m4) + m3*exp(-M0*m5)",
         {"1", "exp(-M0*m4)", "exp(-M0*m5)", "-m2*M0*exp(-M0*m4)", "-m3*M0*exp(-M0*m5)"}},
        {"Misra1c", Average, false, "m1*(1-(1+2*m2*M0)^(-0.5))",
         {"1-(1+2*m2*M0)^(-0.5)", "m1*M0*(1+2*m2*M0)^(-1.5)"}},
        {"ENSO", Average, true,
         "m1 + m2*cos(2*pi*M0/12) + m3*sin(2*pi*M0/12) + m5*cos(2*pi*M0/m4) + m6*sin(2*pi*M0/m4) + "
         "m8*cos(2*pi*M0/m7) + m9*sin(2*pi*M0/m7)",
         {"1", "cos(2*pi*M0/12)", "sin(2*pi*M0/12)",
          "2*pi*M0/m4^2*(m5*sin(2*pi*M0/m4) - m6*cos(2*pi*M0/m4))", "cos(2*pi*M0/m4)", "sin(2*pi*M0/m4)",
          "2*pi*M0/m7^2*(m8*sin(2*pi*M0/m7) - m9*cos(2*pi*M0/m7))", "cos(2*pi*M0/m7)", "sin(2*pi*M0/m7)"}},
        {"Thurber", Higher, false, "(m1+m2*M0+m3*M0^2+m4*M0^3)/(1+m5*M0+m6*M0^2+m7*M0^3)",
         {"1/(1+m5*M0+m6*M0^2+m7*M0^3)", "M0/(1+m5*M0+m6*M0^2+m7*M0^3)", "M0^2/(1+m5*M0+m6*M0^2+m7*M0^3)",
          "M0^3/(1+m5*M0+m6*M0^2+m7*M0^3)",
          "0-(m1+m2*M0+m3*M0^2+m4*M0^3)*M0/(1+m5*M0+m6*M0^2+m7*M0^3)^2",
          "0-(m1+m2*M0+m3*M0^2+m4*M0^3)*M0^2/(1+m5*M0+m6*M0^2+m7*M0^3)^2",
          "0-(m1+m2*M0+m3*M0^2+m4*M0^3)*M0^3/(1+m5*M0+m6*M0^2+m7*M0^3)^2"}},
        {"BoxBOD", Higher, false, "m1*(1-exp(-m2*M0))", {"1-exp(-m2*M0)", "m1*M0*exp(-m2*M0)"}},
        {"Rat42", Higher, false, "m1/(1+exp(m2-m3*M0))",
         {"1/(1+exp(m2-m3*M0))", "-m1*exp(m2-m3*M0)/(1+exp(m2-m3*M0))^2",
          "m1*M0*exp(m2-m3*M0)/(1+exp(m2-m3*M0))^2"}},
        {"Rat43", Higher, false, "m1/(1+exp(m2-m3*M0))^(1/m4)",
         {"(1+exp(m2-m3*M0))^(-1/m4)", "-m1/m4*exp(m2-m3*M0)*(1+exp(m2-m3*M0))^(-1/m4-1)",
          "m1/m4*M0*exp(m2-m3*M0)*(1+exp(m2-m3*M0))^(-1/m4-1)",
          "m1*(1+exp(m2-m3*M0))^(-1/m4)*ln(1+exp(m2-m3*M0))/m4^2"}},
    };
    return all;
}

// The result points into the static table and is not owned by the caller. An unknown name gives
// null, which the test checks before use.
const Model *modelNamed(const QString &name)
{
    for (const Model &m : models())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Appends the starting values to the equation as assignments, so starts of 2 and 0.5 add " m1=2;
// m2=0.5;". Seventeen significant digits let each double survive the trip through text unchanged.
QString equationOf(const Model &model, const QVector<double> &start)
{
    QString text = QString::fromLatin1(model.equation) + QStringLiteral(";");
    for (int k = 0; k < start.size(); ++k)
        text += QStringLiteral(" m%1=%2;").arg(k + 1).arg(start.at(k), 0, 'g', 17);
    return text;
}

// An empty vector gives 0 instead of dereferencing its end. For a list of digits that is also the
// failing answer, since 0 is below every limit tested.
double minimum(const QVector<double> &v)
{
    return v.isEmpty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

} // namespace

// Qt Test pairs the two slots by name: certified_data builds the rows and certified runs once for
// each. The names must keep the _data suffix relation.
class TestNistNonlinear : public QObject
{
    Q_OBJECT
private slots:
    void certified_data();
    void certified();
};

void TestNistNonlinear::certified_data()
{
    // The values streamed into each row must follow this order and these types, and certified
    // fetches them by these names.
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("analytic");
    QTest::addColumn<double>("allowableError");
    QTest::addColumn<bool>("mayFail");

    // The default allowable error (0.1 %) and a tight one, from both
    // published starts, with the model typed alone (central differences)
    // and with its partials. Only BoxBOD from its far start, where the
    // exponential term dies away and leaves its rate undetermined, ends on
    // the program's own message; every other run must reach the digits.
    for (const Model &m : models())
        for (double error : {0.1, 1e-6})
            for (int start : {1, 2})
                for (bool analytic : {false, true})
                    QTest::addRow("%s start %d %s error %g", m.name, start, analytic ? "analytic" : "typed", error)
                        << QString::fromLatin1(m.name) << start << analytic << error
                        << (start == 1 && QLatin1String(m.name) == QLatin1String("BoxBOD"));
}

void TestNistNonlinear::certified()
{
    QFETCH(QString, set);
    QFETCH(int, start);
    QFETCH(bool, analytic);
    QFETCH(double, allowableError);
    QFETCH(bool, mayFail);

    // The checks up to the sheet stop the run before anything global is changed. A missing file
    // shows up here as zero parameters against the model's count.
    const Model *model = modelNamed(set);
    QVERIFY(model);
    const Certified c = readSet(set);
    QCOMPARE(c.values.size(), model->partials.size());
    // More points than parameters keeps the residual degrees of freedom above zero, which the
    // division for the standard deviation needs, and guarantees that the search for the largest x
    // has data.
    QVERIFY(c.x.size() > c.values.size());

    Sheet sheet({c.x, c.y});
    QVector<WgtDataPair> pairs;
    double sumY2 = 0;
    for (int i = 0; i < c.x.size(); ++i) {
        // Each point gets weight 1, so the fit minimises the plain residual sum of squares that
        // the certified values describe.
        pairs << WgtDataPair(c.x.at(i), c.y.at(i), 1.0);
        sumY2 += c.y.at(i) * c.y.at(i);
    }
    GeneralFit fit(set);
    fit.equation = equationOf(*model, start == 1 ? c.start1 : c.start2);
    fit.usePartials = analytic;
    // The partials are handed over in every run; usePartials alone decides between the typed and
    // the analytic variant.
    for (int k = 0; k < model->partials.size(); ++k)
        fit.setFitPartial(k, model->partials.at(k));
    fit.allowableError = allowableError;

    // The calculator belongs to the application and its angle mode outlives this row. The mode is
    // set before the fit evaluates the equation and put back directly afterwards, ahead of the
    // checks, because a failing check returns at once and would leave the wrong mode for the next
    // row.
    Calculator &calc = *MPApplication::instance()->getCalculator();
    const bool degrees = calc.isDegreeMode();
    calc.setDegRadMode(!model->radians);
    RegInfo reg(RegInfo::FirstGeneralFit);
    // The untouched copy is what a failed fit is compared with, to show that it changed nothing in
    // reg.
    const RegInfo before = reg;
    MessageCatcher messages;
    const bool failed = runGeneralFit(sheet.window, reg, fit, pairs, sumY2, 100, minimum(c.x),
                                      *std::max_element(c.x.begin(), c.x.end()), 0, false, true);
    calc.setDegRadMode(degrees);

    const QString run = QStringLiteral("%1 start %2 %3 error %4")
                            .arg(set)
                            .arg(start)
                            .arg(analytic ? QStringLiteral("analytic") : QStringLiteral("typed"))
                            .arg(allowableError);
    if (failed) {
        qInfo("LRE %s: failed visibly (%s)", qPrintable(run), qPrintable(messages.texts.join(QStringLiteral(" | "))));
        // A failure is told and leaves nothing behind.
        QVERIFY(!messages.texts.isEmpty());
        // mayFail is tested last, so even a permitted failure must first have given a message and
        // left reg alone. It permits a failure without demanding one: a BoxBOD run that converges
        // goes on to the accuracy checks below.
        QVERIFY(reg == before);
        QVERIFY2(mayFail, "this run must reach its target");
        return;
    }
    const int n = c.values.size();
    QCOMPARE(reg.order, n);
    const bool singularEnd = !(reg.flags & RegInfo::ErrorsValid);
    if (singularEnd) {
        // Parameters the data do not determine: told, shown without errors,
        // never as a converged fit.
        qInfo("LRE %s: ended on a singular matrix (%s)", qPrintable(run),
              qPrintable(messages.texts.join(QStringLiteral(" | "))));
        QVERIFY(messages.texts.contains(MPApplication::instance()->getErrorString(ErrorStrings::Err142)));
        QCOMPARE(reg.errors.at(0), GeneralFitUndefined);
        QVERIFY2(mayFail, "this run must reach its target");
        return;
    }
    QVector<double> parameterLre, deviationLre;
    for (int k = 0; k < n; ++k) {
        parameterLre << lre(reg.coefficients.at(k), c.values.at(k));
        deviationLre << lre(reg.errors.at(k), c.deviations.at(k));
    }
    // Slot 9 of the coefficients holds the residual sum of squares. The largest model here, ENSO,
    // has nine parameters in slots 0 to 8, so the two do not collide.
    const double rssLre = lre(reg.coefficients.at(9), c.rss);
    // Memory 22 holds the residual sum of squares and memory 27 the degrees of freedom, points
    // minus parameters. A sum of 8 over 2 degrees of freedom gives a residual standard deviation
    // of 2. The two comparisons below confirm both memories against independent values.
    const double rsd = std::sqrt(calc.getMemory(22) / calc.getMemory(27));
    const double rsdLre = lre(rsd, c.rsd);
    QCOMPARE(calc.getMemory(22), reg.coefficients.at(9));
    QCOMPARE(int(calc.getMemory(27)), c.x.size() - n);
    // The digits are logged before they are judged, so a run that misses its limit still shows by
    // how much. The parameter and deviation figures are those of the worst parameter.
    qInfo("LRE %s: parameters %5.1f  deviations %5.1f  RSS %5.1f  RSD %5.1f  passes %g", qPrintable(run),
          minimum(parameterLre), minimum(deviationLre), rssLre, rsdLre, calc.getMemory(25));
    // Setting this environment variable, to whatever value, adds each fitted parameter and its
    // error with the certified figure in brackets.
    if (qEnvironmentVariableIsSet("MP_NIST_DETAIL"))
        for (int k = 0; k < n; ++k)
            qInfo("    b%d = %.10g (%.10g) +- %.10g (%.10g)", k + 1, reg.coefficients.at(k), c.values.at(k), reg.errors.at(k),
                  c.deviations.at(k));
    // A fit reported as converged is right to six digits, or it is no fit.
    QVERIFY2(minimum(parameterLre) >= 6, "parameters");
    QVERIFY2(rssLre >= 6, "residual sum of squares");
    // The deviations are held to four digits, against six for the parameters and the residual sum.
    QVERIFY2(minimum(deviationLre) >= 4, "standard deviations");
}

MP_TEST_MAIN(TestNistNonlinear)
#include "tst_nistnonlinear.moc"
