# Writes the site's service worker (sw.js) from its template:
#   cmake -DSITE=<site folder> -DTEMPLATE=<sw.js.in> -DFILES="a;b;..." -P ServiceWorker.cmake
# FILES are paths relative to SITE. Each is listed with its size and SHA-256,
# which the service worker checks before it keeps a version; the version is a
# digest of all of them, so that any change of the site makes a new service
# worker.
set(digests "")
set(list "")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE}/${file}" digest)
    file(SIZE "${SITE}/${file}" size)
    string(APPEND digests "${digest}")
    string(APPEND list "\n    {url: '${file}', size: ${size}, sha256: '${digest}'},")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BEUGUNG_SITE_VERSION)
set(BEUGUNG_SITE_FILES "${list}\n")
configure_file("${TEMPLATE}" "${SITE}/sw.js.new" @ONLY)
# Replaced whole, so that a server never hands out half a file.
file(RENAME "${SITE}/sw.js.new" "${SITE}/sw.js")
