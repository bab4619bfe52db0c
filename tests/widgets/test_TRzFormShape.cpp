// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/controls/TRzFormShape.h"

#include <QPainter>
#include <QTest>

using velorin::widgets::TRzFormShape;

namespace {

// 40 x 30, transparent green around an opaque block at x 5..24, y 5..19 with a
// transparent hole at x 10..12, y 8..9 and a lone opaque pixel at 35, 25.
QImage testPicture()
{
    // Format_RGB32 has no alpha channel, so "transparent" means the key colour (198, 255, 198)
    // that the tests pass in; bottom-left pixel (0, 29) lies in that background.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(198, 255, 198));
    QPainter p(&img);
    // The opaque block covers 20 x 15 = 300 pixels.
    p.fillRect(QRect(5, 5, 20, 15), QColor(40, 80, 170));
    // The hole is painted back in the key colour, so its 3 x 2 = 6 pixels leave the region even
    // though they lie inside the block.
    p.fillRect(QRect(10, 8, 3, 2), QColor(198, 255, 198));
    // Ends the painter before the image is written pixel by pixel and returned.
    p.end();
    // A single pixel well away from the block, in a colour that is neither the key nor the block
    // colour, checks that isolated and differently coloured pixels still count as opaque.
    img.setPixelColor(35, 25, QColor(239, 231, 214));
    return img;
}

} // namespace

class TestTRzFormShape : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void regionHoldsOnlyOpaquePixels()
    {
        const QImage img = testPicture();
        // The key is read from pixel (0, 29), which is the background colour.
        const QRegion region = TRzFormShape::regionFromPicture(img, img.pixel(0, img.height() - 1));
        int inside = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // Each pixel is checked both ways: every key-coloured pixel must be outside the
                // region and every other pixel inside it.
                const bool opaque = img.pixelColor(x, y) != QColor(198, 255, 198);
                QCOMPARE(region.contains(QPoint(x, y)), opaque);
                inside += opaque;
            }
        }
        // 300 block pixels minus the 6 in the hole plus the lone pixel gives 295.
        QCOMPARE(inside, 20 * 15 - 6 + 1);
    }

    void emptyPictureGivesEmptyRegion()
    {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::green);
        // Every pixel equals the key, so nothing is left to cover.
        QVERIFY(TRzFormShape::regionFromPicture(img, img.pixel(0, 9)).isEmpty());
    }

    void firstShowCutsTheWindowAndRemovesTheFrame()
    {
        QWidget form;
        form.resize(40, 30);
        // The shape is parented to the form, so the form deletes it.
        auto* shape = new TRzFormShape(&form);
        shape->setPicture(testPicture());
        // The frameless flag is set as soon as the picture is given, but the mask stays empty
        // until the form is first shown.
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.mask().isEmpty());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // After the first show the form's mask is exactly the region built from the picture.
        QCOMPARE(form.mask(), shape->shapeRegion());
        QCOMPARE(shape->geometry(), form.rect());
        form.resize(60, 50);
        // The shape is expected to match the form's new 60 x 50 rect right after the resize.
        QCOMPARE(shape->geometry(), form.rect());
    }

    // Without a window manager the window follows the mouse; a press on a transparent
    // pixel does not drag.
    void dragMovesWindowByMouseDelta()
    {
        QWidget form;
        form.resize(40, 30);
        auto* shape = new TRzFormShape(&form);
        shape->setPicture(testPicture());
        form.move(100, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint start = form.pos();

        // (2, 2) is a background pixel, so this press must not start a drag.
        QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(shape, QPoint(20, 20));
        QTest::mouseRelease(shape, Qt::LeftButton, {}, QPoint(20, 20));
        // The press on a transparent pixel left the form where it was.
        QCOMPARE(form.pos(), start);

        // (6, 6) lies inside the opaque block, so this press starts a drag.
        QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(6, 6));
        // Built by hand so the move carries the left button as held and a global position mapped
        // from the same local point.
        QMouseEvent move(QEvent::MouseMove, QPointF(16, 13), shape->mapToGlobal(QPointF(16, 13)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shape, &move);
        QTest::mouseRelease(shape, Qt::LeftButton, {}, QPoint(16, 13));
        // The mouse moved from (6, 6) to (16, 13), so the form moves by (10, 7).
        QCOMPARE(form.pos(), start + QPoint(10, 7));
    }
};

VELORIN_TEST_MAIN(TestTRzFormShape)

#include "test_TRzFormShape.moc"
