// Packs generated files into data.gpk: a plain ustar archive whose members are named by their
// path under the staging folder ("data/..."), in name order, with zero times and owners, so the
// same inputs always give the same bytes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr size_t kBlock = 512;

void WriteOctal(char* field, size_t length, unsigned long long value)
{
    // length - 1 digits and a terminating zero.
    std::snprintf(field, length, "%0*llo", int(length - 1), value);
}

std::vector<char> Header(const std::string& name, unsigned long long size)
{
    std::vector<char> h(kBlock, '\0');
    std::memcpy(h.data(), name.data(), name.size());
    WriteOctal(&h[100], 8, 0644);
    WriteOctal(&h[108], 8, 0);
    WriteOctal(&h[116], 8, 0);
    WriteOctal(&h[124], 12, size);
    WriteOctal(&h[136], 12, 0);
    h[156] = '0';
    std::memcpy(&h[257], "ustar", 6);
    std::memcpy(&h[263], "00", 2);
    std::memset(&h[148], ' ', 8);
    unsigned sum = 0;
    for (char c : h)
        sum += static_cast<unsigned char>(c);
    std::snprintf(&h[148], 8, "%06o", sum);
    h[155] = ' ';
    return h;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: gpkpack OUTPUT.gpk STAGING_FOLDER [FILE...]\n");
        return 2;
    }
    const std::string output = argv[1];
    std::string staging = argv[2];
    if (!staging.empty() && staging.back() != '/')
        staging += '/';

    std::vector<std::string> members;
    for (int i = 3; i < argc; ++i)
    {
        const std::string path = argv[i];
        if (path.compare(0, staging.size(), staging) != 0)
        {
            std::fprintf(stderr, "gpkpack: %s is not under %s\n", path.c_str(), staging.c_str());
            return 1;
        }
        members.push_back(path.substr(staging.size()));
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());

    std::ofstream out(output + ".tmp", std::ios::binary);
    for (const std::string& name : members)
    {
        // The game compares member names on at most 100 characters, the ustar name field.
        if (name.size() >= 100)
        {
            std::fprintf(stderr, "gpkpack: member name too long: %s\n", name.c_str());
            return 1;
        }
        std::ifstream in(staging + name, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "gpkpack: cannot read %s\n", (staging + name).c_str());
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<char> header = Header(name, bytes.size());
        out.write(header.data(), std::streamsize(header.size()));
        out.write(bytes.data(), std::streamsize(bytes.size()));
        const size_t padding = (kBlock - bytes.size() % kBlock) % kBlock;
        out.write(std::string(padding, '\0').data(), std::streamsize(padding));
    }
    // Two zero blocks end the archive.
    out.write(std::string(2 * kBlock, '\0').data(), 2 * kBlock);
    out.close();
    if (!out || std::rename((output + ".tmp").c_str(), output.c_str()) != 0)
    {
        std::fprintf(stderr, "gpkpack: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
