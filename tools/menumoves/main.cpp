// menumoves: turns a readable input script into the records of "menumoves.dat" and back.
#include "MenuMoves.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace
{
// Printed for an unknown command or a wrong argument count, after which main exits with 2 rather
// than the 1 of a failed read, conversion or write.
const char* kUsage = "usage:\n"
                     "  menumoves compile SCRIPT.txt OUTPUT.dat\n"
                     "  menumoves dump INPUT.dat [OUTPUT.txt]   (standard output without OUTPUT)\n"
                     "Script lines read \"frame N: press Right\" or \"frame N: release Up\"; see\n"
                     "engine/KInputScript.h for the syntax. Only Up, Down, Left and Right are recorded.\n";

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Reads in binary up to the end of the file so the bytes pass unchanged; reaching the end sets
    // eofbit and failbit, which is why only badbit is checked afterwards.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    // Closing before the check makes a failure of the final flush count as a failed write.
    out.close();
    return bool(out);
}

int Fail(const std::string& message)
{
    std::cerr << "menumoves: " << message << "\n";
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // With no argument the command is empty and falls through to the usage text.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && argc == 4)
    {
        std::string script, error;
        std::vector<uint8_t> records;
        if (!ReadFile(argv[2], script))
            return Fail(std::string("cannot read ") + argv[2]);
        if (!menumoves::ScriptToRecords(script, records, error))
            return Fail(std::string(argv[2]) + ": " + error);
        return WriteFile(argv[3], records.data(), records.size())
                   ? 0
                   : Fail(std::string("cannot write ") + argv[3]);
    }
    if (command == "dump" && (argc == 3 || argc == 4))
    {
        std::string bytes, script, error;
        if (!ReadFile(argv[2], bytes))
            return Fail(std::string("cannot read ") + argv[2]);
        // The file's bytes are copied into a byte vector, the form RecordsToScript takes; its
        // error text explains content it rejects.
        if (!menumoves::RecordsToScript(std::vector<uint8_t>(bytes.begin(), bytes.end()), script, error))
            return Fail(std::string(argv[2]) + ": " + error);
        if (argc == 3)
        {
            std::cout << script;
            // A failed write to standard output gives 1 without a message.
            return std::cout ? 0 : 1;
        }
        return WriteFile(argv[3], script.data(), script.size())
                   ? 0
                   : Fail(std::string("cannot write ") + argv[3]);
    }
    std::cerr << kUsage;
    return 2;
}
