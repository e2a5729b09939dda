// Keeps the generator kit a valid library before its first source exists.
namespace { int qd_assetkit_placeholder; }
