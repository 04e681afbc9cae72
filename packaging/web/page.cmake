# Writes the page into the build folder with the sizes of the files it
# loads (its loading bar needs them where a host sends no length).
#   cmake -DPAGE=index.html -DDIR=build-web -P page.cmake
file(READ ${PAGE} page)
file(SIZE ${DIR}/ragdoll-ring.wasm wasm)
file(SIZE ${DIR}/ragdoll-ring.data data)
string(REPLACE "@RR_WASM_BYTES@" ${wasm} page "${page}")
string(REPLACE "@RR_DATA_BYTES@" ${data} page "${page}")
file(WRITE ${DIR}/index.html.new "${page}")
file(COPY_FILE ${DIR}/index.html.new ${DIR}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/index.html.new)
