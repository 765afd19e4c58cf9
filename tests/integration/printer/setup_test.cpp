// setup as the user runs it: what it installs, running it twice, its
// configuration, missing components, a system outside the NT family, and
// the uninstaller's pending deletion.
#include "platform/kernel/last_error.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spool_paths.h"
#include "platform/spooler/winspool.h"
#include "tests/integration/printer/setup_folder_copy.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;

const std::string kPortKey =
    "System\\CurrentControlSet\\control\\Print\\Monitors\\Tollvane\\Ports\\Tollvane1:";
const std::string kSessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// Failures come back as marker texts, so a failed comparison shows whether the key or the value
// was absent.
std::string RegString(HKEY root, const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != 0)
        return "(no key)";
    char value[4096] = {};
    // One byte is held back from the query. The array starts as zeros, so the text stays
    // terminated even if the stored data has no zero at its end.
    DWORD size = sizeof value - 1, type = 0;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return rc == 0 ? std::string(value) : "(no value)";
}

std::vector<std::string> Printers() {
    DWORD needed = 0, count = 0;
    // The first call has no buffer and serves to learn the size in bytes. Its result is ignored,
    // because failing for want of space is expected whenever a printer exists.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<std::string> names;
    if (EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count))
        for (DWORD i = 0; i < count; ++i)
            names.push_back(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[i].pPrinterName);
    return names;
}

std::string DefaultPrinter() {
    char name[256];
    DWORD size = sizeof name;
    // With no default printer the call fails and the empty string is returned, which the tests
    // compare against directly.
    return GetDefaultPrinterA(name, &size) ? name : "";
}

class SetupTest : public ::testing::Test {
  protected:
    SetupFolderCopy m_copy;
};

TEST_F(SetupTest, InstallsMonitorPortDriverPrinterAndRecords) {
    ProgramRun run = m_copy.RunSetup();
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // The one question, answered by its default button without a display.
    std::vector<std::string> boxes = BoxLines(run.stderrText, "Orvella");
    ASSERT_EQ(boxes.size(), 1u) << run.stderrText;
    EXPECT_NE(boxes[0].find("Would you like to make \"Orvella\" your default printer? This will "
                            "make \"Orvella\" easier to use. [answered Yes]"),
              std::string::npos);

    EXPECT_EQ(Printers(), std::vector<std::string>{"Orvella"});
    EXPECT_EQ(DefaultPrinter(), "Orvella");
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA("Orvella", &h, nullptr));
    DWORD needed = 0;
    // This call is expected to fail and to set the size needed. The strings and the device mode of
    // the second call lie in the buffer, so they can be read after the handle is closed.
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), needed, &needed));
    ClosePrinter(h);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    EXPECT_STREQ(info->pPortName, "Tollvane1:");
    EXPECT_STREQ(info->pDriverName, "Orvella");
    EXPECT_STREQ(info->pPrintProcessor, "WinPrint");
    EXPECT_STREQ(info->pDatatype, "NT EMF 1.008");
    // In winspool's values 0x141 is QUEUED 0x1, LOCAL 0x40 and KEEPPRINTEDJOBS 0x100. The last
    // keeps printed jobs in the queue.
    EXPECT_EQ(info->Attributes, 0x141u);
    EXPECT_EQ(info->Priority, 1u);
    ASSERT_TRUE(info->pDevMode);
    EXPECT_EQ(info->pDevMode->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(info->pDevMode->dmPrintQuality, 600);
    EXPECT_STREQ(reinterpret_cast<const char*>(info->pDevMode->dmFormName), "A4");

    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kPortKey, "Command"), m_copy.folder() + "Skelmer.exe");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kPortKey, "Arguments"), "Img");
    // The same path is recorded under both the machine and the user root, so both are read.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        EXPECT_EQ(RegString(root, "SOFTWARE\\zandor\\marrowin", "ConfigFile"),
                  m_copy.folder() + "option.ini");
    for (const char* file : {"gannox.dll", "Tollvane.hlp", "Cobbet.exe"})
        EXPECT_TRUE(fs::exists(spool::SystemFolder() + "/" + file)) << file;
    for (const char* file :
         {"unidrv.dll", "emf.gpd", "unidrvui.dll", "3/UNIRES.DLL", "3/STDNAMES.GPD"})
        EXPECT_TRUE(fs::exists(spool::DriverFolder() + "/" + file)) << file;
}

TEST_F(SetupTest, SecondRunReplacesTheEarlierInstallation) {
    ASSERT_EQ(m_copy.RunSetup().exitCode, 0);
    // Both runs share one root, so the second meets the printer, port, driver and monitor of the
    // first.
    ProgramRun again = m_copy.RunSetup();
    EXPECT_EQ(again.exitCode, 0);
    // The uninstaller ran first, so nothing already existed: no error box.
    for (const char* caption : {"AddMonitor()", "AddPort()", "AddPrinterDriver()", "AddPrinter()"})
        EXPECT_TRUE(BoxLines(again.stderrText, caption).empty()) << again.stderrText;
    EXPECT_EQ(Printers(), std::vector<std::string>{"Orvella"});
    DWORD needed = 0, count = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &count));
    // A count of one shows that the port was replaced, not added a second time.
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(reinterpret_cast<PORT_INFO_2A*>(buffer.data())->pPortName, "Tollvane1:");
}

TEST_F(SetupTest, ConfigurationNamesThePrinterAndTheQuestion) {
    struct Case {
        const char* config; // nullptr: no config.ini
        const char* printer;
        bool asked;
        const char* locale = "LC_ALL=C";
    };
    // A missing config.ini and an empty PrinterName both fall back to "Marrowin". The question is
    // asked when its key is absent or says yes in any case of letters, but a key that is present
    // and empty counts as no.
    const Case cases[] = {
        {nullptr, "Marrowin", true},
        {"[installation]\nPrinterName=\n", "Marrowin", true},
        {"[installation]\nPrinterName=Orvella\nPromptForDefaultPrinter=no\n", "Orvella", false},
        {"[installation]\nPrinterName=Orvella\nPromptForDefaultPrinter=\n", "Orvella", false},
        {"[installation]\nPrinterName=Orvella\nPromptForDefaultPrinter=YES\n", "Orvella", true},
        {nullptr, "Marrowin", false, "LC_ALL=ja_JP.UTF-8"}, // never asked on Japanese systems
        {nullptr, "Marrowin", true, "LC_ALL=zh_CN.UTF-8"},
        // Only the device mode cuts a long name, to 31 characters.
        {"[installation]\nPrinterName=Orvella Printer With A Forty Chars Name!\n",
         "Orvella Printer With A Forty Chars Name!", true},
    };
    for (const Case& c : cases) {
        // Each row gets a root of its own, so the printer and the default choice of one row cannot
        // be seen by the next.
        SetupFolderCopy copy;
        if (c.config)
            copy.WriteConfig(c.config);
        else
            copy.Remove("config.ini");
        ProgramRun run = copy.RunSetup({c.locale});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Printers(), std::vector<std::string>{c.printer}) << run.stderrText;
        // The question's box is captioned with the printer's name, so counting boxes by that
        // caption tells whether it was asked.
        EXPECT_EQ(BoxLines(run.stderrText, c.printer).size(), c.asked ? 1u : 0u) << run.stderrText;
        // A run that does not ask leaves the system without a default printer.
        EXPECT_EQ(DefaultPrinter(), c.asked ? c.printer : "");
        HANDLE h = nullptr;
        ASSERT_TRUE(OpenPrinterA(c.printer, &h, nullptr));
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), needed, &needed));
        ClosePrinter(h);
        const auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
        EXPECT_STREQ(info->pDriverName, c.printer);
        // dmDeviceName holds 32 bytes, the last for the terminating zero. The 40 character name is
        // cut to "Orvella Printer With A Forty Ch", while the printer and its driver keep the full
        // name.
        EXPECT_EQ(reinterpret_cast<const char*>(info->pDevMode->dmDeviceName),
                  std::string(c.printer).substr(0, 31));
    }
}

TEST_F(SetupTest, MissingComponentsAreReportedWithTheFailingCall) {
    struct Case {
        const char* missing;
        std::vector<std::string> boxes; // captions in order
    };
    // Setup goes on after a failed call, so one missing file gives several boxes: without
    // winxp/emf.gpd the driver fails, then the printer that needs it, then the port.
    const Case cases[] = {
        {"gannox.dll", {"AddMonitor()", "AddPort()"}},
        {"winxp/emf.gpd", {"AddPrinterDriver()", "AddPrinter()", "AddPort()"}},
        {"Tollvane.hlp", {}}, // optional: installs as ever
    };
    for (const Case& c : cases) {
        SetupFolderCopy copy;
        copy.Remove(c.missing);
        ProgramRun run = copy.RunSetup();
        // The exit code is 0 even when components fail, so the boxes and the printer list have to
        // show the failure.
        EXPECT_EQ(run.exitCode, 0);
        std::vector<std::string> captions;
        std::istringstream in(run.stderrText);
        // Every line that reports an error code is taken, whatever its caption, so an unexpected
        // failure breaks the comparison too. The caption is the text before the first ": ", such
        // as "AddPort()".
        for (std::string line; std::getline(in, line);)
            if (line.find("GetLastError() = ") != std::string::npos)
                captions.push_back(line.substr(0, line.find(": ")));
        EXPECT_EQ(captions, c.boxes) << c.missing << "\n" << run.stderrText;
        EXPECT_EQ(Printers().size(), c.boxes.empty() ? 1u : 0u) << c.missing;
    }
}

TEST_F(SetupTest, OutsideTheNtFamilyNothingIsInstalled) {
    ProgramRun run = m_copy.RunSetup({"ORVELLA_WINDOWS_VERSION=9x"});
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> boxes = BoxLines(run.stderrText, "Install Error");
    ASSERT_EQ(boxes.size(), 1u) << run.stderrText;
    EXPECT_NE(boxes[0].find("\"Orvella\" printer is only support Windows 2000/XP/2003 platform."),
              std::string::npos);
    EXPECT_TRUE(Printers().empty());
    // Setup has to stop before it copies anything, not just before it adds the printer.
    EXPECT_FALSE(fs::exists(spool::SystemFolder() + "/gannox.dll"));
}

TEST_F(SetupTest, PendingDeletionOfTheUninstallerIsCancelled) {
    const std::string uninstaller = spool::SystemFolder() + "/Cobbet.exe";
    // Windows reads this value as pairs of source and target, where an empty target means delete.
    // The list holds two deletions of the uninstaller around a rename of /keep/a to /keep/b, then
    // a deletion of /keep/c and the zero that ends the list. Zeros are appended as characters,
    // since a literal would end at the first one.
    std::string list = uninstaller + '\0' + '\0' + "/keep/a" + '\0' + "/keep/b" + '\0' +
                       uninstaller + '\0' + '\0' + "/keep/c" + '\0' + '\0' + '\0';
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kSessionManager.c_str(), &key), 0);
    ASSERT_EQ(RegSetValueExA(key, "PendingFileRenameOperations", 0, REG_MULTI_SZ,
                             reinterpret_cast<const BYTE*>(list.data()),
                             static_cast<DWORD>(list.size())),
              0);
    ASSERT_EQ(m_copy.RunSetup().exitCode, 0);
    std::string after(256, '\0');
    DWORD size = static_cast<DWORD>(after.size()), type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type,
                               reinterpret_cast<BYTE*>(after.data()), &size),
              0);
    RegCloseKey(key);
    // Cut to the size the query returned, so that the zeros at the end are compared too: 8 + 8 +
    // 10 = 26 bytes remain of the 256.
    after.resize(size);
    EXPECT_EQ(type, REG_MULTI_SZ);
    // Both uninstaller entries are gone together with their empty targets. Removing the name alone
    // would shift the pairs and turn the rename into something else.
    EXPECT_EQ(after,
              std::string("/keep/a") + '\0' + "/keep/b" + '\0' + "/keep/c" + '\0' + '\0' + '\0');
}

} // namespace
} // namespace orvella::test
