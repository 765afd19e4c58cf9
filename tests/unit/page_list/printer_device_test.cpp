// The virtual printer's device mode and device names, and the reference
// context made from them at a page's resolution.
#include "platform/gdi/gdi.h"
#include "platform/user/message_box_recorder.h"
#include "tests/unit/spooler/spooler_fixture.h"
#include "viewer/spool/printer_device.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

// The recorder collects the message boxes raised during a test, so success can be checked as
// silence and failure by the text and icon shown.
class PrinterDeviceTest : public SpoolerTest {
  protected:
    MessageBoxRecorder m_boxes;
};

TEST_F(PrinterDeviceTest, DeviceModeCopyAndNamesBlock) {
    Install();
    std::vector<BYTE> devMode, devNames;
    ASSERT_TRUE(GetPrinterDevice("Orvella", devMode, devNames));

    HANDLE h = Open("Orvella", PRINTER_ACCESS_USE);
    DWORD needed = 0;
    // With no buffer this call serves only to fill needed with the byte count, so its result is
    // not checked.
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, info.data(), needed, &needed));
    ClosePrinter(h);
    // The pointer leads into info, so info has to stay alive and unresized while printer is used.
    const DEVMODEA* printer = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode;
    // The public DEVMODEA takes 156 bytes and the driver's own data follows it. The next check
    // makes sure there is some, since without it a copy that dropped that data would pass too.
    ASSERT_EQ(devMode.size(), 156u + printer->dmDriverExtra);
    EXPECT_GT(printer->dmDriverExtra, 0);
    EXPECT_EQ(std::memcmp(devMode.data(), printer, devMode.size()), 0);

    const std::string driver = kDriver, name = "Orvella", port = kPort;
    // Four 2-byte fields make the 8, and each of the three strings adds a NUL, hence the 3. As
    // "Orvella" has 7 characters, a driver name of d characters puts the device name at d + 9 and
    // the port at d + 17.
    ASSERT_EQ(devNames.size(), 8 + driver.size() + name.size() + port.size() + 3);
    DEVNAMES header;
    std::memcpy(&header, devNames.data(), sizeof header);
    EXPECT_EQ(header.wDriverOffset, 8);
    EXPECT_EQ(header.wDeviceOffset, 8 + driver.size() + 1);
    EXPECT_EQ(header.wOutputOffset, 8 + driver.size() + name.size() + 2);
    EXPECT_EQ(header.wDefault, 0);
    const char* block = reinterpret_cast<const char*>(devNames.data());
    EXPECT_STREQ(block + header.wDriverOffset, driver.c_str());
    EXPECT_STREQ(block + header.wDeviceOffset, name.c_str());
    EXPECT_STREQ(block + header.wOutputOffset, port.c_str());
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(PrinterDeviceTest, MissingPrinterIsReported) {
    std::vector<BYTE> devMode, devNames;
    EXPECT_FALSE(GetPrinterDevice("Orvella", devMode, devNames));
    EXPECT_EQ(CreatePrinterReference("Orvella", 300, 300), nullptr);
    // Nothing was installed, so each call fails and shows one box; the first belongs to
    // GetPrinterDevice because it ran first.
    ASSERT_EQ(m_boxes.calls().size(), 2u);
    EXPECT_EQ(m_boxes.calls()[0].text,
              "GetPrinterDevice:OpenPrinter(\"Orvella\") failed, GetLastError() = 1801");
    EXPECT_EQ(m_boxes.calls()[0].type, MB_ICONINFORMATION);
}

TEST_F(PrinterDeviceTest, ReferenceTakesThePagesResolutionWhenItIsFarFromThePrinters) {
    Install();
    std::vector<BYTE> devMode, devNames;
    ASSERT_TRUE(GetPrinterDevice("Orvella", devMode, devNames));
    // Only the public part is copied here; the driver's data behind it is not needed for the
    // resolutions.
    DEVMODEA mode;
    std::memcpy(&mode, devMode.data(), sizeof mode);
    const int x = mode.dmPrintQuality, y = mode.dmYResolution;
    // Keeps 96 more than 50 away from the printer's own value, as the first case needs: even 201
    // is 105 off.
    ASSERT_GT(x, 200);
    struct Case {
        int askX, askY, gotX, gotY;
    };
    // Up to 50 off on both axes the printer's resolution stays, while 51 off on one axis brings in
    // the asked one. With x = 600, asking 650 gives 600 and asking 651 gives 651. The last row is
    // held to 32767, the most a signed 16-bit field can store.
    const Case cases[] = {{96, 96, 96, 96},
                          {x + 50, y - 50, x, y},
                          {x + 51, y, x + 51, y},
                          {x, y - 51, x, y - 51},
                          {100000, 72, 32767, 72}};
    for (const Case& c : cases) {
        HDC dc = CreatePrinterReference("Orvella", c.askX, c.askY);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.gotX) << c.askX;
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.gotY) << c.askY;
        DeleteDC(dc);
    }
}

} // namespace
} // namespace orvella::test
