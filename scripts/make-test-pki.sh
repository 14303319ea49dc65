#!/usr/bin/env bash
# Test PKI of the signing tests, made with the openssl command-line tool. Never ships:
# no private key made here is trusted by a build that users run.
#
# make-test-pki.sh <outdir>
#   Makes a fresh PKI in <outdir> (created when missing; files of an earlier run are
#   replaced). Each certificate NAME comes as NAME.pem (PEM certificate), NAME.key (PEM
#   private key, unencrypted) and NAME.chain.pem (the intermediates a signature carries):
#     root          self-signed test root CA
#     intermediate  CA under root
#     codesign      leaf under intermediate, extended key usage codeSigning
#     expired       like codesign, valid only from 2000-01-01 to 2001-01-01
#     noeku         leaf under intermediate without an extended key usage
#     serverauth    leaf under intermediate whose extended key usage is serverAuth only
#     foreign-root  an unrelated self-signed root CA
#     foreign       leaf under foreign-root, extended key usage codeSigning
#     ecdsa         leaf under intermediate with an EC (P-256) key, codeSigning
#   and trusted-roots.pem, the trust-anchor file (root.pem) to put beside an executable
#   (honoured only while it and its folder belong to root or the user and neither is
#   writable by group or others).
#
# make-test-pki.sh sign <pkidir> <file> [options]
#   Writes a detached PKCS#7 signature (DER) of <file> to <file>.sig. Options:
#     --signer NAME    certificate to sign with (default codesign); repeat for more signers
#     --md ALG         sha1, md5, sha224, sha256 (default), sha384, sha512 or sha3-256
#     --noattr         no signed attributes: the RSA signature covers the file digest
#     --pss            RSA-PSS padding instead of PKCS#1 v1.5
#     --pem            PEM text instead of DER
#     --nocerts        the signature carries no certificates
#     --data           a PKCS#7 data object holding <file> instead of a signature
#     --certs-only     a signed-data object with the signers' certificates and no signer
#     --trailing-byte  one extra byte after the DER object
#     --out PATH       write to PATH instead of <file>.sig
#
# Both forms write only inside the folders they are given (temporary files there too,
# renamed into place), so runs into different folders may go on in parallel.
set -euo pipefail

die() { echo "make-test-pki: $*" >&2; exit 2; }
command -v openssl >/dev/null || die "the openssl command-line tool is missing"
# Our own configuration files only; nothing from the system's openssl.cnf.
export OPENSSL_CONF=/dev/null

write_config() {
    cat >"$1" <<'EOF'
[ req ]
distinguished_name = dn
prompt = no
[ dn ]
CN = unused
[ v3_ca ]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ v3_codesign ]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ v3_noeku ]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ v3_serverauth ]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ ca ]
default_ca = expired_ca
[ expired_ca ]
database = $ENV::PKI_WORK/index.txt
serial = $ENV::PKI_WORK/serial
new_certs_dir = $ENV::PKI_WORK
default_md = sha256
policy = any_policy
unique_subject = no
copy_extensions = none
[ any_policy ]
commonName = supplied
organizationName = optional
EOF
}

# issue NAME ISSUER EXTENSIONS SERIAL: a certificate for NAME.key signed by ISSUER.
issue() {
    local name=$1 issuer=$2 ext=$3 serial=$4
    openssl req -new -config "$cfg" -key "$work/$name.key" \
        -subj "/CN=Tarvo Test ${name}/O=Tarvo Test PKI" -out "$work/$name.csr"
    if [ "$issuer" = self ]; then
        openssl x509 -req -in "$work/$name.csr" -signkey "$work/$name.key" -days 7300 \
            -set_serial "$serial" -sha256 -extfile "$cfg" -extensions "$ext" \
            -out "$work/$name.pem" 2>/dev/null
    else
        openssl x509 -req -in "$work/$name.csr" -CA "$work/$issuer.pem" -CAkey "$work/$issuer.key" \
            -days 7300 -set_serial "$serial" -sha256 -extfile "$cfg" -extensions "$ext" \
            -out "$work/$name.pem" 2>/dev/null
    fi
}

make_pki() {
    local out=$1
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    work=$(mktemp -d "$out/.pki.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cfg="$work/openssl.cnf"
    export PKI_WORK="$work"
    write_config "$cfg"

    local names=(root intermediate codesign expired noeku serverauth foreign-root foreign ecdsa)
    local pids=() n
    for n in "${names[@]}"; do
        if [ "$n" = ecdsa ]; then
            openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$work/$n.key" 2>/dev/null &
        else
            openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/$n.key" 2>/dev/null &
        fi
        pids+=($!)
    done
    for n in "${pids[@]}"; do wait "$n" || die "key generation failed"; done

    issue root self v3_ca 1
    issue intermediate root v3_ca 2
    issue codesign intermediate v3_codesign 3
    issue noeku intermediate v3_noeku 4
    issue serverauth intermediate v3_serverauth 5
    issue foreign-root self v3_ca 1
    issue foreign foreign-root v3_codesign 3
    issue ecdsa intermediate v3_codesign 7

    # A validity period in the past needs the ca command, which takes explicit dates.
    : >"$work/index.txt"
    echo 06 >"$work/serial"
    openssl req -new -config "$cfg" -key "$work/expired.key" \
        -subj "/CN=Tarvo Test expired/O=Tarvo Test PKI" -out "$work/expired.csr"
    openssl ca -config "$cfg" -batch -notext -cert "$work/intermediate.pem" \
        -keyfile "$work/intermediate.key" -in "$work/expired.csr" -extfile "$cfg" \
        -extensions v3_codesign -startdate 20000101000000Z -enddate 20010101000000Z \
        -out "$work/expired.pem" 2>/dev/null

    for n in "${names[@]}"; do
        case $n in
            root|foreign-root|intermediate|foreign) : >"$work/$n.chain.pem" ;;
            *) cp "$work/intermediate.pem" "$work/$n.chain.pem" ;;
        esac
    done
    cp "$work/root.pem" "$work/trusted-roots.pem"
    # Throwaway keys: readable by every user, so a test run as nobody can sign with a
    # PKI that root made. Writable by the owner only: a trust-anchor file that others
    # may change is not honoured.
    chmod 644 "$work"/*.key "$work"/*.pem
    for n in "${names[@]}"; do
        mv -f "$work/$n.key" "$work/$n.pem" "$work/$n.chain.pem" "$out/"
    done
    mv -f "$work/trusted-roots.pem" "$out/"
}

sign_file() {
    [ $# -ge 2 ] || die "usage: make-test-pki.sh sign <pkidir> <file> [options]"
    local pki=$1 file=$2
    shift 2
    local s signers=() md=sha256 noattr=0 pss=0 pem=0 data=0 trailing=0 nocerts=0 certsonly=0 out="$file.sig"
    while [ $# -gt 0 ]; do
        case $1 in
            --signer) [ $# -ge 2 ] || die "--signer needs a name"; signers+=("$2"); shift ;;
            --md) [ $# -ge 2 ] || die "--md needs an algorithm"; md=$2; shift ;;
            --noattr) noattr=1 ;;
            --pss) pss=1 ;;
            --pem) pem=1 ;;
            --data) data=1 ;;
            --nocerts) nocerts=1 ;;
            --certs-only) certsonly=1 ;;
            --trailing-byte) trailing=1 ;;
            --out) [ $# -ge 2 ] || die "--out needs a path"; out=$2; shift ;;
            *) die "unknown option $1" ;;
        esac
        shift
    done
    [ -f "$file" ] || die "no file $file"
    case $md in sha1|md5|sha224|sha256|sha384|sha512|sha3-256) ;; *) die "unknown digest $md" ;; esac
    [ ${#signers[@]} -gt 0 ] || signers=(codesign)

    # Global: the exit trap runs after this function has returned.
    tmp=$(mktemp "$(dirname "$out")/.sig.XXXXXX")
    trap 'rm -f "$tmp" "$tmp.chain" "$tmp.der"' EXIT

    if [ $data -eq 1 ]; then
        openssl cms -data_create -binary -in "$file" -outform DER -out "$tmp"
    elif [ $certsonly -eq 1 ]; then
        local certs=()
        for s in "${signers[@]}"; do certs+=(-certfile "$pki/$s.pem"); done
        openssl crl2pkcs7 -nocrl "${certs[@]}" -outform DER -out "$tmp"
    else
        local args=(cms -sign -binary -nosmimecap -md "$md" -in "$file" -outform DER -out "$tmp")
        : >"$tmp.chain"
        for s in "${signers[@]}"; do
            [ -f "$pki/$s.pem" ] && [ -f "$pki/$s.key" ] || die "no certificate $s in $pki"
            args+=(-signer "$pki/$s.pem" -inkey "$pki/$s.key")
            [ $pss -eq 0 ] || args+=(-keyopt rsa_padding_mode:pss)
            # Each intermediate goes in once: a certificate twice is refused.
            if [ -s "$pki/$s.chain.pem" ] && ! grep -qxF -f <(sed -n 2p "$pki/$s.chain.pem") "$tmp.chain"; then
                cat "$pki/$s.chain.pem" >>"$tmp.chain"
            fi
        done
        [ $noattr -eq 0 ] || args+=(-noattr)
        if [ $nocerts -eq 1 ]; then
            args+=(-nocerts)
        elif [ -s "$tmp.chain" ]; then
            args+=(-certfile "$tmp.chain")
        fi
        openssl "${args[@]}"
    fi
    if [ $pem -eq 1 ]; then
        mv -f "$tmp" "$tmp.der"
        openssl pkcs7 -inform DER -in "$tmp.der" -outform PEM -out "$tmp"
    fi
    [ $trailing -eq 0 ] || printf '\0' >>"$tmp"
    chmod 644 "$tmp"
    mv -f "$tmp" "$out"
}

case ${1:-} in
    sign) shift; sign_file "$@" ;;
    ""|-h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
                  [ -n "${1:-}" ] || exit 2 ;;
    *) [ $# -eq 1 ] || die "usage: make-test-pki.sh <outdir> | sign <pkidir> <file> [options]"
       make_pki "$1" ;;
esac
