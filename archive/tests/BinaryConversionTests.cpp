// The binary steps of the archive: program files through the real converter
// into a caller's binary file and back, the machine type verdict, the
// AUTOPGM redirection, and the converter runner call.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ArchiveFixture.h"
#include "ArchiveTestAccess.h"
#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53rdl/LangText.h"
#include "platform/faultyfs.h"
#include "platform/scripted_driver.h"
#include "kw53test/SampleModels.h"
#include "platform/winapp.h"
#include "platform/winfile.h"

namespace kw53test {
namespace {

namespace fs = std::filesystem;

using Model = SampleModel;
const Model& kReg = kDemoReg;
const Model& kRegAr = kDemoRegAr;
const Model& kOes = kDemoOes;

// Planted in the definition of each sample model. A pack or unpack that pointed AUTOPGM at its own
// folder and did not put it back would show up as a different value in AutoPgm.
constexpr const char kOldAutoPgm[] = "/old/work folder";

// The sample models with their AUTOPGM folder set.
class BinaryConversion : public SampleArchiveFixture {
protected:
    // The base SetUp has to run first, because it builds the model folders whose definition files
    // are changed here.
    void SetUp() override {
        SampleArchiveFixture::SetUp();
        for (const Model* m : kSampleModels) {
            ASSERT_TRUE(CKW53iniOesCF(Def(*m).c_str(), 1).SetPath_FOLDER_AUTOPGM(kOldAutoPgm));
        }
    }

    std::string DefaultFolder(const Model& m) const { return ModelFolder(m) + "/DEFAULT"; }
    std::string AutoPgm(const Model& m) const {
        // The buffer starts zeroed, so a setting that cannot be read comes back as an empty string
        // and fails the comparison with kOldAutoPgm.
        char folder[260] = {};
        CKW53iniOesCF(Def(m).c_str(), 1).GetPath_FOLDER_AUTOPGM(folder);
        return folder;
    }
    // Packs the model's default files into out/<name>.bin.
    std::string PackDefaults(const Model& m) {
        // Fills the program folder, packs it and empties it again, so only the binary is left.
        // Whatever a test finds in the program folder afterwards was put there by an unpack.
        StoreDefaults(m);
        const std::string bin = m_root.File(std::string("out/") + m.pszName + ".bin");
        CKW53crpArchive archive(Def(m).c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(archive.PackBinFile(bin.c_str(), "", -1), 1) << m.pszName;
        ClearPgmFolder();
        return bin;
    }
};

TEST_F(BinaryConversion, PackAndUnpackRoundTripTheSampleModelsByteForByte) {
    for (const Model* m : {&kReg, &kRegAr, &kOes}) {
        SCOPED_TRACE(m->pszName);
        // A new application object for each model, so that a profile name set during the previous
        // round cannot satisfy the check below.
        CWinApp app("BinaryConversionTest");
        StoreDefaults(*m);
        const std::string bin = m_root.File("out/Store.bin");
        // The target already exists with other content, so the signature check after the pack
        // shows that the file was really replaced.
        m_root.Write("out/Store.bin", "an older binary of the caller");
        {
            // The import reaches the pack through the base class.
            std::unique_ptr<CKW53csvArchiveBase> base(new CKW53crpArchive(Def(*m).c_str(), PgmFolder().c_str(), 0));
            int result = 0;
            EXPECT_NO_THROW(result = base->PackBinFile(bin.c_str(), "ignored", -1));
            ASSERT_EQ(result, 1);
        }
        ASSERT_TRUE(m_root.Exists("out/Store.bin")) << "the caller's binary outlives the archive";
        EXPECT_EQ(m_root.Read("out/Store.bin").substr(0, 7), "KW53PGM");
        EXPECT_EQ(AutoPgm(*m), kOldAutoPgm);
        ASSERT_NE(app.m_pszProfileName, nullptr);
        // The archive has been destroyed by now, so the profile name must not point into one of
        // its buffers.
        EXPECT_EQ(std::string(app.m_pszProfileName), Def(*m));
        EXPECT_FALSE(m_root.Exists("out/ECR.LOG")) << "a good conversion leaves no log";

        // Without this the comparison below would find the files that were packed and pass even if
        // the unpack restored nothing.
        ClearPgmFolder();
        {
            CKW53crpArchive archive(Def(*m).c_str(), PgmFolder().c_str(), 0);
            // File 12 asked for, every file of the binary data restored.
            ASSERT_EQ(archive.UnPackBinFile(bin.c_str(), 12), 1);
            EXPECT_EQ(archive.IsUnmatchMachineType(), 0);
        }
        EXPECT_TRUE(m_root.Exists("out/Store.bin"));
        EXPECT_EQ(AutoPgm(*m), kOldAutoPgm);
        std::size_t nFiles = 0;
        for (const auto& e : fs::directory_iterator(DefaultFolder(*m))) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(ReadPgm(name), m_root.Read(std::string("MODELS/") + m->pszSide + "/" + m->pszName + "/DEFAULT/" +
                                                 name))
                << name;
            ++nFiles;
        }
        // The loop has shown that each default file came back with its bytes; equal counts then
        // rule out an additional file.
        EXPECT_EQ(PgmNames().size(), nFiles) << "nothing but the packed files comes back";
        ClearPgmFolder();
    }
}

// One archive object goes through four unpacks, because the point is how the verdict changes from
// call to call: foreign data sets it, a different failure clears it, and so does a success.
// kDemoRegAr is included beside the order-entry model to show that a second register model is
// refused as well.
TEST_F(BinaryConversion, BinaryOfAnotherMachineTypeIsRefusedUntilAGoodUnpack) {
    const std::string regBin = PackDefaults(kReg);
    for (const Model* other : {&kOes, &kRegAr}) {
        SCOPED_TRACE(other->pszName);
        const std::string otherBin = PackDefaults(*other);
        // The first 300 bytes of the model's own binary: the machine type is right but the data is
        // incomplete, which must fail for a reason other than the type.
        m_root.Write("out/Cut.bin", m_root.Read(std::string("out/") + other->pszName + ".bin").substr(0, 300));

        CKW53crpArchive archive(Def(*other).c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(archive.UnPackBinFile(regBin.c_str(), -1), 0);
        EXPECT_EQ(archive.IsUnmatchMachineType(), 1);
        EXPECT_EQ(archive.GetLastConverterResult(), CNV_ERR_OTHER_MACHINE);
        EXPECT_TRUE(PgmNames().empty()) << "nothing restored from foreign data";
        EXPECT_TRUE(m_root.Exists("out/ECR.LOG")) << "the failed call's log stays in the binary's folder";
        EXPECT_EQ(AutoPgm(*other), kOldAutoPgm);

        EXPECT_EQ(archive.UnPackBinFile(m_root.File("out/Cut.bin").c_str(), -1), 0);
        // The call before left the flag at 1, so a failing call also has to reset it and not only
        // a successful one.
        EXPECT_EQ(archive.IsUnmatchMachineType(), 0) << "another failure is no machine type verdict";
        EXPECT_GT(archive.GetLastConverterResult(), 0);
        EXPECT_EQ(archive.UnPackBinFile(m_root.File("out/Missing.bin").c_str(), -1), 0);
        EXPECT_NE(archive.GetLastConverterResult(), 0);

        // The two failures above have already cleared the flag. Setting it by hand makes sure that
        // the 0 expected below comes from the successful unpack.
        CKW53crpArchiveTestAccess::SetUnmatch(archive, 1);
        EXPECT_EQ(archive.UnPackBinFile(otherBin.c_str(), 4), 1);
        EXPECT_EQ(archive.IsUnmatchMachineType(), 0);
        EXPECT_EQ(archive.GetLastConverterResult(), CNV_OK);
        EXPECT_FALSE(PgmNames().empty());
        ClearPgmFolder();
        // Removed so that the log check of the next round cannot be met by this round's file;
        // fs::remove accepts a file that is not there.
        fs::remove(m_root.File("out/ECR.LOG"));
    }
}

TEST_F(BinaryConversion, FailedPackOrPathsTooLongForARequestLeaveTheCallersFileAlone) {
    m_root.Write("out/Keep.bin", "the caller's binary");
    const std::string keep = m_root.File("out/Keep.bin");

    // No program files: the pack text fails before the binary is touched.
    EXPECT_EQ(CKW53crpArchive(Def(kReg).c_str(), PgmFolder().c_str(), 0).PackBinFile(keep.c_str(), "", -1), 0);
    EXPECT_EQ(m_root.Read("out/Keep.bin"), "the caller's binary");

    // From here on there is something to pack, so a refusal below can only come from the length of
    // a path.
    StoreDefaults(kReg);
    // 260 characters: one too many for a request field; cut to 259 it would
    // name Keep.bin's neighbour, which must survive as well.
    std::string longBin = keep;
    // Fills the name up with letters: if keep has 60 characters, 200 are added to give 260. The
    // path of keep itself has to be shorter than that.
    longBin.append(260 - longBin.size(), 'x');
    const std::string cut = longBin.substr(0, 259);
    // The file name of the cut path, put behind out/ to get the name relative to m_root. It is one
    // letter shorter than the name in longBin.
    m_root.Write(fs::path(cut).filename().string().insert(0, "out/"), "a neighbour");

    std::string longDef = m_root.File("def/");
    // Only the length matters here, no such file is created. The binary path in these two cases is
    // the valid keep, so the definition path alone has to stop the call.
    longDef.append(260 - longDef.size(), 'd');
    const struct {
        const char* pszName;
        std::string strDef;
        std::string strBin;
        bool bPack;
    } cases[] = {
        {"pack into a long path", Def(kReg), longBin, true},
        {"unpack from a long path", Def(kReg), longBin, false},
        {"pack with a long definition path", longDef, keep, true},
        {"unpack with a long definition path", longDef, keep, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CKW53crpArchive archive(c.strDef.c_str(), PgmFolder().c_str(), 0);
        const int result = c.bPack ? archive.PackBinFile(c.strBin.c_str(), "", -1)
                                   : archive.UnPackBinFile(c.strBin.c_str(), -1);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m_root.Read("out/Keep.bin"), "the caller's binary");
        EXPECT_EQ(m_root.Read(fs::path(cut).filename().string().insert(0, "out/")), "a neighbour");
        // A converter call that fails leaves its log beside the binary, as the machine type test
        // shows, so a missing log means that the request was refused before the call.
        EXPECT_FALSE(m_root.Exists("out/ECR.LOG")) << "the converter was not called";
    }
    EXPECT_EQ(CKW53crpArchive().ConvertFILE004InitValue(), 1);
}

TEST_F(BinaryConversion, TheModelsDefinitionFileIsNeverChanged) {
    const std::string strDefName = "MODELS/REG/DEMO-REG/DEMO-REG.ini";
    // Read after SetUp has planted the AUTOPGM folder, so the comparison is with the definition as
    // the test starts and not as the sample delivers it.
    const std::string before = m_root.Read(strDefName);
    const std::string bin = PackDefaults(kReg);
    const std::string fresh = m_root.File("out/Fresh.bin");
    std::string strError;
    // WalkFailurePoints calls this only after a failure was really injected. While no definition
    // file is written it does not run; should a write be added, it states what the failed run has
    // to leave behind.
    const auto check = [&](plat::Op, unsigned, int nResult) {
        EXPECT_EQ(nResult, 0);
        EXPECT_FALSE(strError.empty());
        EXPECT_EQ(m_root.Read(strDefName), before) << "byte for byte";
        EXPECT_EQ(m_root.List(Work()).size(), 0u) << "no copy of the definition is left";
    };
    // Every write of a definition file fails in turn, in both directions.
    const int nPackPoints = WalkFailurePoints(
        {plat::Op::Write, plat::Op::Flush, plat::Op::Rename}, ".ini",
        [&] {
            // Each run has to make its own starting state, because the walk repeats it. With no
            // matching write, each of the three operations makes one run, sees no failure and ends
            // its loop, so the result is 0 points.
            StoreDefaults(kReg);
            CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
            const int nResult = archive.PackBinFile(fresh.c_str(), "", -1);
            // The text is copied out because the archive is gone by the time check looks at it.
            strError = archive.GetErrorText().GetString();
            return nResult;
        },
        check);
    const int nUnpackPoints = WalkFailurePoints(
        {plat::Op::Write, plat::Op::Flush, plat::Op::Rename}, ".ini",
        [&] {
            // The files restored by the previous run are removed, so each unpack starts from an
            // empty program folder.
            ClearPgmFolder();
            CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
            const int nResult = archive.UnPackBinFile(bin.c_str(), -1);
            strError = archive.GetErrorText().GetString();
            return nResult;
        },
        check);
    // The converter reads the model's definition itself: nothing writes one.
    EXPECT_EQ(nPackPoints, 0);
    EXPECT_EQ(nUnpackPoints, 0);
    // The converter still writes its log beside the binary file.
    m_root.Write("out/Broken.bin", "KW53PGM broken");
    CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
    EXPECT_EQ(archive.UnPackBinFile(m_root.File("out/Broken.bin").c_str(), -1), 0);
    EXPECT_TRUE(m_root.Exists("out/ECR.LOG"));
    // Find gives -1 when the text is not there; the message has to carry the converter's own
    // result number.
    EXPECT_NE(archive.GetErrorText().Find("result 903"), -1) << archive.GetErrorText().GetString();
    EXPECT_EQ(m_root.Read(strDefName), before);
}

// Binary data whose text fields hold a Ctrl-Z and a zero byte: made by the
// converter from a pack text written here, not by the pack text writer.
TEST_F(BinaryConversion, CtrlZAndZeroBytesInTheBinaryDataComeBackWhole) {
    // The same two bytes go into both models. The plain register has to return them unchanged,
    // while the one with conversion has to refuse the zero byte and name the place.
    const struct {
        const char* name;
        const Model* model;
        bool bConvert;
        int nResult;
        const char* error;
    } cases[] = {
        {"plain register", &kReg, false, 1, ""},
        {"converted register", &kRegAr, true, 0, "FILE012P.TXT record 1: a zero byte in column 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseConversion(c.bConvert);
        // StoreDefaults overwrites only the names its model has, so files left by the case before
        // would otherwise be counted below.
        ClearPgmFolder();
        StoreDefaults(*c.model);
        std::string file12 = m_root.Read("pgm/FILE012P.TXT");
        // The 6 steps over 0001," to the first character of the field. The zero byte at field + 4
        // is then the 11th character of its line (6 + 4 + 1), which is the column in the expected
        // error.
        const std::size_t field = file12.find("0001,\"") + 6;
        file12[field + 2] = '\x1A';
        file12[field + 4] = '\0';
        WritePgm("FILE012P.TXT", file12);
        std::string pack = "\"C\",\"n:P0092:\"\r\n";
        CKW53iniOesCRPFILES list(Def(*c.model).c_str(), 1);
        std::vector<std::string> names;
        for (int i = 0; i < list.GetValueCount(); ++i) {
            int no = 0;
            ASSERT_TRUE(list.GetValueFromIndex(i, &no));
            char name[32];
            std::snprintf(name, sizeof name, "FILE%03dP.TXT", no);
            names.push_back(name);
            // A pack has a single C line, written above, so each file is added without its own.
            // The files follow in the order of the definition's archive list.
            pack += Tail(ReadPgm(name));
        }
        m_root.Write("out/Hand.txt", pack);
        CNVTEXTTODATA request{};
        std::snprintf(request.szDefFile, sizeof request.szDefFile, "%s", Def(*c.model).c_str());
        std::snprintf(request.szPackFile, sizeof request.szPackFile, "%s", m_root.File("out/Hand.txt").c_str());
        std::snprintf(request.szBinFile, sizeof request.szBinFile, "%s", m_root.File("out/Hand.bin").c_str());
        ASSERT_EQ(Cnv_TextToData(request), 0);

        std::map<std::string, std::string> expected;
        // Taken before the folder is emptied and after file 12 was changed, so the expected bytes
        // include the Ctrl-Z and the zero byte.
        for (const std::string& name : names) expected[name] = ReadPgm(name);
        ClearPgmFolder();
        CKW53crpArchive archive(Def(*c.model).c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(archive.UnPackBinFile(m_root.File("out/Hand.bin").c_str(), -1), c.nResult);
        EXPECT_STREQ(archive.GetErrorText().GetString(), c.error);
        if (c.nResult == 1) {
            EXPECT_EQ(PgmNames().size(), names.size());
            for (const std::string& name : names) EXPECT_EQ(ReadPgm(name), expected[name]) << name;
        } else {
            // The files before the faulty one are restored, it and the rest are not.
            EXPECT_EQ(PgmNames(), (std::vector<std::string>{"FILE003P.TXT", "FILE004P.TXT", "FILE006P.TXT"}));
        }
    }
}

// Offset of the first record's first field of file 12 in a pack or file.
std::size_t File12FirstField(const std::string& text) {
    const std::size_t fileLine = text.find("\"FILE012\"");
    // The search starts at the file line because other files have a record 0001 too; the 6 again
    // steps over the record number, comma and quote.
    return fileLine == std::string::npos ? fileLine : text.find("0001,\"", fileLine) + 6;
}

TEST_F(BinaryConversion, RegisterBlankAfterALigatureSurvivesAnUnpackAndAPack) {
    UseConversion(true);
    plat::ScopedLibraryRedirect library("Zirvexpc.dll", ZIRVEX_PATH);
    StoreDefaults(kRegAr);
    CKW53crpArchive packer(Def(kRegAr).c_str(), PgmFolder().c_str(), 0);
    ASSERT_EQ(CKW53crpArchiveTestAccess::Pack(packer, -1), 1) << packer.GetErrorText().GetString();
    // The register's text: lam-alef, a real blank, a word, the padding.
    const std::string strRegister = std::string("\x9D\x20\xD4\xEA\xC1") + std::string(7, ' ');
    std::string pack = PackText();
    const std::size_t field = File12FirstField(pack);
    ASSERT_NE(field, std::string::npos);
    // The new text has to be exactly as long as the field, 5 bytes and 7 blanks for 12 characters,
    // or the quote and everything behind it would move.
    pack.replace(field, 12, strRegister);
    m_root.Write("out/Register.txt", pack);
    CNVTEXTTODATA request{};
    std::snprintf(request.szDefFile, sizeof request.szDefFile, "%s", Def(kRegAr).c_str());
    std::snprintf(request.szPackFile, sizeof request.szPackFile, "%s", m_root.File("out/Register.txt").c_str());
    std::snprintf(request.szBinFile, sizeof request.szBinFile, "%s", m_root.File("out/Register.bin").c_str());
    ASSERT_EQ(Cnv_TextToData(request), 0);

    ClearPgmFolder();
    CKW53crpArchive archive(Def(kRegAr).c_str(), PgmFolder().c_str(), 0);
    ASSERT_EQ(archive.UnPackBinFile(m_root.File("out/Register.bin").c_str(), -1), 1)
        << archive.GetErrorText().GetString();
    const std::string file12 = ReadPgm("FILE012P.TXT");
    // The ligature is one byte in the register and two letters here, so the text grows from 5 to 6
    // bytes and the padding shrinks from 7 blanks to 6. The real blank must survive between the
    // words and not be taken for padding.
    EXPECT_EQ(file12.substr(File12FirstField(file12), 12), std::string("\xE1\xC7\x20\xD4\xED\xC1") + std::string(6, ' '))
        << "the words stay apart";

    ASSERT_EQ(CKW53crpArchiveTestAccess::Pack(archive, -1), 1) << archive.GetErrorText().GetString();
    const std::string repacked = PackText();
    // Joining the two letters again frees one byte, which returns to the padding: 5 + 7 = 12. The
    // fourth byte is \xF6 where the register had \xEA, so the check is on this exact text and not
    // on equality with strRegister.
    EXPECT_EQ(repacked.substr(File12FirstField(repacked), 12), std::string("\x9D\x20\xD4\xF6\xC1") + std::string(7, ' '));
}

class CallConverter : public BinaryConversion {
protected:
    void SetUp() override {
        BinaryConversion::SetUp();
        // A failure reported by the scripted driver becomes a failure of the running test.
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
        CLangTextTable::Current().SetText("KW53crp", "CRDS_ERR_LOADCONVDLL", "The converter cannot be loaded.");
        CLangTextTable::Current().SetText("KW53crp", "CRDS_ERR_CONVPGMFILE", "The program files cannot be converted.");
        fs::create_directories(m_root.File("here"));
        char saved[261] = {};
        GetCurrentDirectoryA(sizeof saved, saved);
        m_strSaved = saved;
        // The current folder belongs to the whole process. The test moves into a folder of its own
        // so that a converter call which does not return there, or which drops its log there, can
        // be noticed.
        ASSERT_TRUE(SetCurrentDirectoryA(m_root.File("here").c_str()));
    }
    void TearDown() override {
        // Has to happen before the fixture's members are destroyed, since m_root removes the
        // folder that is still current until now.
        SetCurrentDirectoryA(m_strSaved.c_str());
        CLangTextTable::Current().Clear();
        BinaryConversion::TearDown();
    }
    static std::string CurrentFolder() {
        char folder[261] = {};
        GetCurrentDirectoryA(sizeof folder, folder);
        return folder;
    }

    plat::ScriptedDriver m_ui;
    // Declared after m_ui, so it is destroyed first and the driver is taken out of use while it
    // still exists.
    plat::ScopedUiDriver m_useUi{&m_ui};
    std::string m_strSaved;
};

TEST_F(CallConverter, RunsInTheStoreDataRootAndReportsWhatStopsIt) {
    const std::string bin = PackDefaults(kReg);
    // The request is one line of text: the command word, then the definition and the binary path,
    // each in quotes because a path may contain blanks.
    const std::string check = "CHECK \"" + Def(kReg) + "\" \"" + bin + "\"";
    enum Setup { kNothing, kBusy, kMissing };
    const struct {
        const char* pszName;
        Setup setup;
        std::string strRequest;
        int nResult;
        const char* pszShown;  // the message text, or null
        bool bLogKept;
    } cases[] = {
        {"a good request", kNothing, check, 1, nullptr, false},
        {"a request the runner cannot read", kNothing, "BOGUS request", 0, "The program files cannot be converted.",
         true},
        {"the runner still loaded by a call before", kBusy, check, 0, "The converter cannot be loaded.", false},
        {"no runner", kMissing, check, 0, "The converter cannot be loaded.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The unreadable request leaves its log in place, and the cases after it expect none, so
        // each case starts without one.
        fs::remove(m_root.File("ECRDATA/ECR.LOG"));
        // The message has to be announced before the call, because the box is answered while
        // CallConverterDLL is still running.
        if (c.pszShown) m_ui.ExpectMessageBox(IDOK).WithText(c.pszShown);
        std::unique_ptr<plat::ScopedLibraryRedirect> missing;
        // The null target makes the runner impossible to load. The redirection lives in missing,
        // so it ends with this round of the loop.
        if (c.setup == kMissing) missing = std::make_unique<plat::ScopedLibraryRedirect>("ZLINKW.DLL", nullptr);
        if (c.setup == kBusy) CKW53crpArchiveTestAccess::SetConverterBusy(1);

        CKW53crpArchive archive(Def(kReg).c_str(), PgmFolder().c_str(), 0);
        EXPECT_EQ(archive.CallConverterDLL(c.strRequest.c_str()), c.nResult);

        // Only the flag the test set is cleared: a call must clear its own.
        if (c.setup == kBusy) CKW53crpArchiveTestAccess::SetConverterBusy(0);
        m_ui.VerifyAllUsed();
        // Holds for every outcome: the call works in the data root but has to come back to the
        // caller's folder, also when it stopped early.
        EXPECT_EQ(CurrentFolder(), m_root.File("here"));
        EXPECT_EQ(m_root.Exists("ECRDATA/ECR.LOG"), c.bLogKept);
        EXPECT_FALSE(m_root.Exists("here/ECR.LOG"));
    }
    // Three of the four cases name a text in pszShown; the good request must not add a fourth box.
    ASSERT_EQ(m_ui.GetMessageBoxes().size(), 3u);
    for (const auto& shown : m_ui.GetMessageBoxes()) {
        EXPECT_EQ(shown.request.nType, 0x10u) << "a stop sign with OK";
        // No main window: no owner and no title.
        EXPECT_EQ(shown.request.hWndOwner, nullptr);
        EXPECT_STREQ(shown.request.strCaption.GetString(), "");
    }
}

}  // namespace
}  // namespace kw53test
