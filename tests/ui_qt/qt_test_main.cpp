// The Qt tests run on the offscreen platform in one QApplication, on a screen of the
// size VEQ_TEST_SCREEN names ("1280x1024"; 1920 by 1200 when not set).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    int width = 1920, height = 1200;
    if (const QByteArray want = qgetenv("VEQ_TEST_SCREEN"); !want.isEmpty())
        std::sscanf(want.constData(), "%dx%d", &width, &height);
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = dir.filePath("screen.json");
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(QString(R"({"screens": [{"name": "veq", "x": 0, "y": 0, "width": %1, "height": %2,)"
                            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(width)
                        .arg(height)
                        .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
